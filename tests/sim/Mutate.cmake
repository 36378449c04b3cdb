# Makes a mutant's copy of a source file: each of its substitutions must find its text exactly
# once, so that a mutant whose code has moved on fails the build instead of testing nothing.
#   cmake -DNAME=... -DSOURCE=... -DPIECES=dir-of-N.from-and-N.to -DCOUNT=N -DOUTPUT=... -P Mutate.cmake
file(READ "${SOURCE}" text)
foreach(i RANGE 1 ${COUNT})
    file(READ "${PIECES}/${i}.from" from)
    file(READ "${PIECES}/${i}.to" to)
    string(FIND "${text}" "${from}" first)
    string(FIND "${text}" "${from}" last REVERSE)
    if(first EQUAL -1)
        message(FATAL_ERROR "mutant ${NAME}: ${SOURCE} no longer holds the text to replace:\n${from}\n"
                            "Retarget the mutant in tests/sim/Mutants.cmake.")
    endif()
    if(NOT first EQUAL last)
        message(FATAL_ERROR "mutant ${NAME}: ${SOURCE} holds the text to replace more than once:\n${from}")
    endif()
    string(REPLACE "${from}" "${to}" text "${text}")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
