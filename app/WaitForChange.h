#pragma once
#include "app/WatchState.h"

// Sets up the change notification of the watched folder for the pass about to begin, so that
// whatever changes from its listing on brings the next pass forward.
void WatchFolderForChanges(WatchState& state);

// Waits CheckTime seconds for the next pass, or less when the folder changes meanwhile.
void WaitForNextPass(WatchState& state);
