#include "StartUp.h"

#include "app/WatchedDir.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <cstdio>
#include <cstdlib>

CString SettingsPathFor(const CString& programPath)
{
    const int dot = programPath.ReverseFind('.');
    if (dot < 0)
        return "Velkaron.vlk";
    return programPath.Left(dot + 1) + "vlk";
}

// Folder mode never reads the settings file: the first pass that lists the folder writes it.
static void StartInFolderMode(WatchState& state, const char* argument)
{
    state.settings.Dir = FolderOfArgument(argument);
    state.searchPattern = state.settings.Dir + "*";
    state.mustRecord = true;
}

static void StartInSettingsMode(WatchState& state)
{
    if (!ReadSettingsFile(state.settingsPath, state.settings))
        std::exit(1);
    FindWatchedDir(state);
}

static bool CanBeRead(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (file)
        std::fclose(file);
    return file != nullptr;
}

// The newest start on a settings file takes over, so that a start with another folder switches
// to it: the one watching ends after its pass's record, and only then is the file read. A start
// without a file to read ends first, and leaves the one watching alone.
static void TakeTurn(WatchState& state, bool folderMode)
{
    if (!folderMode && !CanBeRead(state.settingsPath))
        std::exit(1);
    state.claim = CSettingsClaim::Take(state.settingsPath);
    if (state.claim.IsSuperseded())
        std::exit(0);
}

WatchState StartUp(const CommandLineArgs& args)
{
    WatchState state;
    state.settingsPath = SettingsPathFor(args.values[0]);
    TakeTurn(state, args.count == 2);
    if (args.count == 2)
        StartInFolderMode(state, args.values[1]);
    else
        StartInSettingsMode(state);
    RemoveLeftoverTemporaryFiles(state.settingsPath, SecondsSince1970());
    return state;
}
