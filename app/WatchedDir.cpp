/*
 * Settles which path the watch uses for the folder that Dir names, and keeps the search pattern
 * matched to it.
 */
#include "WatchedDir.h"

#include "platform/Paths.h"

#include <cstring>

const CString& WatchedDir(const WatchState& state)
{
    return state.folderOfUtf8Dir.IsEmpty() ? state.settings.Dir : state.folderOfUtf8Dir;
}

void FindWatchedDir(WatchState& state)
{
    CString folder;
    state.watchedDirFound = FindFolderOfDir(state.settings.Dir, folder);
    // Set before the pattern, which WatchedDir derives from it.
    state.folderOfUtf8Dir = std::strcmp(folder, state.settings.Dir) != 0 ? folder : CString();
    state.searchPattern = WatchedDir(state) + "*";
}

void FindWatchedDirIfNotFound(WatchState& state)
{
    if (!state.watchedDirFound)
        FindWatchedDir(state);
}
