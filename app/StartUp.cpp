#include "StartUp.h"

#include "app/WatchedDir.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <cstdlib>

CString SettingsPathFor(const CString& programPath)
{
    const int dot = programPath.ReverseFind('.');
    if (dot < 0)
        return "Velkaron.vlk";
    return programPath.Left(dot + 1) + "vlk";
}

// The one watching the folder in this session, if any, ends once its pass has written its record;
// a start on another folder leaves it alone.
static void TakeTurn(WatchState& state, const char* key)
{
    state.claim = CSettingsClaim::Take(key);
    if (state.claim.IsSuperseded())
        std::exit(0);
}

static CString KeyOfWatchedFolder(const WatchState& state)
{
    return CSettingsClaim::KeyFor(FolderOfArgument(state.searchPattern));
}

// Folder mode never reads the settings file: the first pass that lists the folder writes it.
static void StartInFolderMode(WatchState& state, const char* argument)
{
    state.settings.Dir = FolderOfArgument(argument);
    state.searchPattern = state.settings.Dir + "*";
    state.mustRecord = true;
    TakeTurn(state, KeyOfWatchedFolder(state));
}

static void ReadSettings(WatchState& state)
{
    state.settings = WatchSettings();
    if (!ReadSettingsFile(state.settingsPath, state.settings))
        std::exit(1);
    FindWatchedDir(state);
}

// Which folder to watch is known only from the file, and the one watching that folder writes the
// file as it yields: the file is read again once the turn is taken. A watcher of another folder
// may have written the file (it is one for both) in the meantime; then that folder's turn is
// taken, a few times at most, as two watchers may go on writing. A start without a file to read
// ends first, and leaves the one watching alone.
static void StartInSettingsMode(WatchState& state)
{
    const int kMostTurns = 3;
    ReadSettings(state);
    for (int turns = 0; turns < kMostTurns; ++turns) {
        const CString key = KeyOfWatchedFolder(state);
        if (state.claim.IsFor(key))
            return;
        TakeTurn(state, key);
        ReadSettings(state);
    }
}

WatchState StartUp(const CommandLineArgs& args)
{
    WatchState state;
    state.settingsPath = SettingsPathFor(args.values[0]);
    if (args.count == 2)
        StartInFolderMode(state, args.values[1]);
    else
        StartInSettingsMode(state);
    RemoveLeftoverTemporaryFiles(state.settingsPath, SecondsSince1970());
    return state;
}
