#pragma once
#include "app/WatchState.h"

// One pass: lists the folder, asks at most once whether the new entries are to be shown, has
// the shell open them if so, records the newest time stamp met, and sleeps CheckTime seconds.
void RunWatchPass(WatchState& state);

// Watches the folder for the rest of the process.
[[noreturn]] void RunWatchLoop(WatchState& state);
