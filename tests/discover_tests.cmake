# cmake -DINCLUDE_FILE=<program>[1]_include.cmake -P discover_tests.cmake
# Writes a test program's list of tests as CTest would before a run, outside CTest, so that
# tests/check_test_timeouts.sh can have many programs list their tests at once. Only the list is
# wanted here: the tests it adds are dropped.
function(add_test)
endfunction()
function(set_tests_properties)
endfunction()
include("${INCLUDE_FILE}")
