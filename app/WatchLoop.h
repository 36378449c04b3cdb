#pragma once
#include "app/WatchState.h"

// Watches the folder for the rest of the process.
[[noreturn]] void RunWatchLoop(WatchState& state);
