# A planted fault's check: found once one of the unit tests named to find it fails (or dies).
# A filter that matches no test, or a run that stops before its first test, finds nothing. When
# the named ones no longer find it, the whole suite tells whether another test does, and the
# check fails either way, so that what finds each planted fault stays named.
#   cmake -DNAME=... -DEMULATOR=wine -DTESTS=x.exe -DFINDERS=A.B:C.D -DSUITE=--gtest_filter=...
#         -DLOG=file -P FoundBy.cmake

# Sets failed_test to the first test that failed or died, empty when none did.
function(run_unit_tests filter)
    execute_process(COMMAND ${EMULATOR} ${TESTS} --gtest_fail_fast ${filter}
                    OUTPUT_FILE ${LOG} ERROR_FILE ${LOG} RESULT_VARIABLE status)
    file(READ ${LOG} output)
    set(failed_test "" PARENT_SCOPE)
    if(status EQUAL 0)
        return()
    endif()
    if(output MATCHES "\\[  FAILED  \\] ([^ ,\n]+)")
        set(failed_test "${CMAKE_MATCH_1}" PARENT_SCOPE)
    # One that died has a start but no end.
    elseif(output MATCHES ".*\\[ RUN      \\] ([^\n]+)(.*)")
        set(last_started "${CMAKE_MATCH_1}")
        if(NOT CMAKE_MATCH_2 MATCHES "\\[       OK \\]|\\[  SKIPPED \\]")
            set(failed_test "${last_started}" PARENT_SCOPE)
        endif()
    endif()
endfunction()

run_unit_tests(--gtest_filter=${FINDERS})
if(failed_test)
    message(STATUS "${NAME}: found by ${failed_test}")
    return()
endif()
run_unit_tests(${SUITE})
if(failed_test)
    message(FATAL_ERROR "${NAME}: not found by the tests named to find it (${FINDERS}), but by "
                        "${failed_test}: name that one in tests/windows/Mutants.cmake (its run: ${LOG}).")
endif()
message(FATAL_ERROR "${NAME}: no unit test finds it (the whole suite's run: ${LOG}).")
