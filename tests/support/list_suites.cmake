# Read by CTest before a run (through a test program's include file): lists the program's tests
# and writes one CTest test per suite to CTEST_FILE, each running that suite's cases one after
# the other; the program forks each case from its own start (CaseProcesses). A program started
# for each case cost every case the program's loading, which in the sanitizer tree took more
# processor time than most cases.
# Variables: EXECUTABLE, EXECUTOR (a list, may be empty), WORKING_DIR, CTEST_FILE, PROPERTIES (a
# list of property names and values).

# A word of a generated command: bracket-quoted unless it is plain.
function(tunebench_quoted out word)
  if(word MATCHES "[^-./:=a-zA-Z0-9_]")
    set(${out} "[==[${word}]==]" PARENT_SCOPE)
  else()
    set(${out} "${word}" PARENT_SCOPE)
  endif()
endfunction()

execute_process(
  COMMAND ${EXECUTOR} "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE output
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} did not list its tests (${result}):\n${output}")
endif()

set(properties "")
foreach(word IN LISTS PROPERTIES)
  tunebench_quoted(quoted "${word}")
  string(APPEND properties " ${quoted}")
endforeach()
set(runner "")
foreach(word IN LISTS EXECUTOR)
  tunebench_quoted(quoted "${word}")
  string(APPEND runner "${quoted} ")
endforeach()
tunebench_quoted(program "${EXECUTABLE}")
get_filename_component(program_name "${EXECUTABLE}" NAME)
tunebench_quoted(dir "${WORKING_DIR}")

# A suite line is its name and a dot, with the type of a typed suite after a '#'; a case line
# is indented, with its printed value after a '#'. Those values may hold anything, brackets and
# semicolons too, which would cut CMake's list of lines wrong: they go first.
string(REGEX REPLACE "[ ]+#[^\n]*" "" output "${output}")
string(REGEX REPLACE "[][;]" "" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(script "")
set(suite "")
set(cases 0)
set(suites 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^  ")
    if(NOT suite STREQUAL "" AND NOT line MATCHES "^  DISABLED_")
      math(EXPR cases "${cases} + 1")
    endif()
  elseif(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    # A suite left out by name is never run, as a case left out so is not.
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
      continue()
    endif()
    math(EXPR suites "${suites} + 1")
    # Named after the program too: a suite's cases may lie in two programs.
    set(test "${program_name}:${suite}")
    string(APPEND script "add_test(${test} ${runner}${program} --gtest_filter=${suite}.*)\n"
      "set_tests_properties(${test} PROPERTIES WORKING_DIRECTORY ${dir}${properties})\n")
  endif()
endforeach()
# Written beside and moved over, so that a CTest reading the list meanwhile sees a whole one.
# The file beside is this run's own: two CTest runs started together in one tree each write
# the list, and with one name the second found it moved away by the first.
string(TIMESTAMP stamp "%s%f")
string(RANDOM LENGTH 8 salt)
set(beside "${CTEST_FILE}.${stamp}-${salt}.new")
file(WRITE "${beside}" "# ${suites} suites, ${cases} cases\n${script}")
file(RENAME "${beside}" "${CTEST_FILE}")
