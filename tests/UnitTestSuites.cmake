# Writes a ctest test for each suite that the unit test program lists: unit.<suite>, which runs
# that suite's tests in one process. Run after each link of the program, so that a suite added
# or renamed is tested at once.
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE error RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${PROGRAM} could not list its tests:\n${error}")
endif()
# A suite's line is its name and a dot, in the first column; its tests' lines are indented.
string(REGEX MATCHALL "\n[A-Za-z0-9_/]+[.]" suites "\n${listing}")
if(NOT suites)
    message(FATAL_ERROR "${PROGRAM} listed no tests:\n${listing}")
endif()
set(tests "")
foreach(line IN LISTS suites)
    string(REGEX REPLACE "^\n(.*)[.]$" "\\1" suite "${line}")
    string(APPEND tests
        "add_test([=[unit.${suite}]=] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==] --gtest_also_run_disabled_tests)\n"
        "set_tests_properties([=[unit.${suite}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
endforeach()
file(WRITE ${OUTPUT} "${tests}")
