# Everything the game links comes from Debian packages, except SDL3, which is
# either the system's or the one tools/bootstrap.sh built into its prefix
# (handed to us through CMAKE_PREFIX_PATH).
find_package(SDL3 3.2 CONFIG REQUIRED)
find_package(Freetype REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(glm CONFIG REQUIRED)
find_package(Threads REQUIRED)

# The OpenGL 3.3 core loader is generated into the build tree at configure time.
set(GLAD_DIR ${CMAKE_BINARY_DIR}/glad)
if(NOT EXISTS ${GLAD_DIR}/src/gl.c)
  execute_process(
    COMMAND glad --api gl:core=3.3 --out-path ${GLAD_DIR} --reproducible --quiet c
    RESULT_VARIABLE glad_result OUTPUT_QUIET ERROR_QUIET)
  if(NOT glad_result EQUAL 0 OR NOT EXISTS ${GLAD_DIR}/src/gl.c)
    message(FATAL_ERROR "Could not generate the OpenGL loader with glad (python3-glad)")
  endif()
endif()
add_library(glad STATIC ${GLAD_DIR}/src/gl.c)
target_include_directories(glad SYSTEM PUBLIC ${GLAD_DIR}/include)
set_target_properties(glad PROPERTIES POSITION_INDEPENDENT_CODE ON)
