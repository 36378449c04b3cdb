#pragma once
#include "app/WatchState.h"

// The folder that the pass opens entries from: Dir, or the one that only Dir's UTF-8 reading
// names.
const CString& WatchedDir(const WatchState& state);

// Finds the folder that Dir names and sets the search pattern to it. Start-up does so in settings
// mode; where Dir names no folder then (a share not reached yet at logon), each pass looks again.
void FindWatchedDir(WatchState& state);
void FindWatchedDirIfNotFound(WatchState& state);
