#pragma once
#include "app/WatchState.h"
#include "platform/System.h"

// The settings file's path: the program's path up to and including its last dot, then "vlk";
// without any dot, "Velkaron.vlk" in the current folder.
CString SettingsPathFor(const CString& programPath);

// The folder of a single command-line argument: everything up to and including its last
// backslash, so whatever follows (a file name, or a folder name without closing backslash) is
// dropped.
CString FolderOfArgument(const CString& argument);

// Builds the watch state from the command line: one argument names the folder, anything else
// reads the settings file. Ends the process with exit code 1 when that file cannot be opened.
WatchState StartUp(const CommandLineArgs& args);
