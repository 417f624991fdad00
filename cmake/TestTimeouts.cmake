# Every CTest test has a time limit, so a test that hangs fails instead of stalling the run.
set(VELLMARCH_TEST_TIMEOUT 300 CACHE STRING "Seconds a test may run before CTest stops it")

function(vellmarch_limit_untimed_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT timeout)
    if(NOT timeout)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${VELLMARCH_TEST_TIMEOUT})
    endif()
  endforeach()
endfunction()

# Called at the top of a folder's CMakeLists.txt: once the folder is read, each test added
# there without a limit of its own gets the default one. Tests found by
# gtest_discover_tests are given theirs through its PROPERTIES.
macro(vellmarch_limit_test_time_in_this_folder)
  cmake_language(DEFER CALL vellmarch_limit_untimed_tests)
endmacro()
