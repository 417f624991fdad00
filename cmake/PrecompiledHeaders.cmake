# Headers that nearly every test file includes, compiled once per test program instead of
# once per file: GoogleTest, the standard library and GLM (about two seconds of every test
# file's compile). CMake builds each precompiled header with its target's own flags, so
# the sanitizer tree's are sanitized too; -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds
# without them.
set(VELLMARCH_TEST_HEADERS
  <gtest/gtest.h> <gmock/gmock.h>
  <algorithm> <array> <cmath> <cstdint> <filesystem> <fstream> <functional> <iostream> <map>
  <memory> <optional> <set> <sstream> <stdexcept> <string> <unordered_map> <utility> <variant>
  <vector> <glm/glm.hpp> <glm/gtc/matrix_transform.hpp>)

# Gives the target the test headers precompiled: its own, or those of `REUSE_FROM` (a
# target built with the same flags and definitions).
function(vellmarch_precompile_test_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "REUSE_FROM" "")
  if(arg_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${arg_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${VELLMARCH_TEST_HEADERS})
    # g++ 12 sees false out-of-bounds writes inside std::string when the standard headers
    # come precompiled (fixed in g++ 13); the code is the same with and without them.
    target_compile_options(${target} PUBLIC
      $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-array-bounds -Wno-stringop-overflow>)
  endif()
  # ccache caches a file compiled with a precompiled header only when told that the
  # header's defines and build time may be overlooked; else it compiles every such file.
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()
