#pragma once
#include "app/WatchState.h"

// The wait between passes, for the folder's change where its notification is open, else a plain
// one, that also ends where a newer Velkaron has come for the watched folder: this process then
// ends (exit code 0). Called only after a pass's record, so that the record is whole.
CFolderChanges::WaitResult WaitOrYield(WatchState& state, DWORD milliseconds);
