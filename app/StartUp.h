#pragma once
#include "app/WatchState.h"
#include "platform/System.h"

// The settings file's path: the program's path up to and including its last dot, then "vlk";
// without any dot, "Velkaron.vlk" in the current folder.
CString SettingsPathFor(const CString& programPath);

// Builds the watch state from the command line: one argument names the folder, anything else
// reads the settings file. Ends the process with exit code 1 when that file cannot be opened,
// and with 0 where a newer start on the same folder came while this one waited for its turn.
WatchState StartUp(const CommandLineArgs& args);
