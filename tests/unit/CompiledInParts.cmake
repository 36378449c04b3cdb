# The unit test files compiled in three parts, each its files in one: most of what a test file
# costs to compile is the code of the templates it shares with the others. A part holds files
# whose names at file scope do not clash. For the host's and the Windows unit tests alike.
function(velkaron_unit_tests_compiled_in_parts target)
    set(unit ${CMAKE_SOURCE_DIR}/tests/unit)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # g++ takes a file included into a part for a header, and warns where a type of the file's
    # own (anonymous) namespace is used by one of its types, as is right in a source file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    set_source_files_properties(${unit}/PassWorkTest.cpp ${unit}/FolderNamesTest.cpp ${unit}/OpenCheckTest.cpp
                                ${unit}/CStringTest.cpp ${unit}/HandleOwnerTest.cpp
        PROPERTIES UNITY_GROUP passes)
    set_source_files_properties(${unit}/ShellHandOverTest.cpp ${unit}/ShareClockTest.cpp ${unit}/ClockTest.cpp
                                ${unit}/StartUpTest.cpp ${unit}/SettingsKilledTest.cpp
        PROPERTIES UNITY_GROUP shell)
    set_source_files_properties(${unit}/PassTimingTest.cpp ${unit}/EntryKnowledgeTest.cpp ${unit}/SettingsTest.cpp
                                ${unit}/WatchLoopTest.cpp ${unit}/PromptDialogTest.cpp
                                ${CMAKE_SOURCE_DIR}/app/FaxWatchApp.cpp
        PROPERTIES UNITY_GROUP settings)
endfunction()
