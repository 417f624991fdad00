# One set of warnings for everything we write; third-party and generated code
# is compiled without them.
add_library(vellmarch_warnings INTERFACE)
target_compile_options(vellmarch_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wcast-align -Wformat=2 -Wimplicit-fallthrough)
if(VELLMARCH_WERROR)
  target_compile_options(vellmarch_warnings INTERFACE -Werror)
endif()

if(VELLMARCH_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VELLMARCH_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# GCC 12 at -O3 reports overlapping copies inside std::string that cannot happen
# (its bug 105651), so the Release benchmark tree would not build with -Werror.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(vellmarch_warnings INTERFACE -Wno-restrict)
endif()
