#include "StartUp.h"

#include <cstdio>
#include <cstdlib>

CString SettingsPathFor(const CString& programPath)
{
    const int dot = programPath.ReverseFind('.');
    if (dot < 0)
        return "Velkaron.vlk";
    return programPath.Left(dot + 1) + "vlk";
}

CString FolderOfArgument(const CString& argument)
{
    return argument.Left(argument.ReverseFind('\\') + 1);
}

// Folder mode never reads the settings file: the first pass that meets a time stamp writes it.
static void StartInFolderMode(WatchState& state, const char* argument)
{
    state.settings.Dir = FolderOfArgument(argument);
    state.searchPattern = state.settings.Dir + "*";
}

static void StartInSettingsMode(WatchState& state)
{
    FILE* file = std::fopen(state.settingsPath, "rb");
    if (!file)
        std::exit(1);
    LoadSettings(file, state.settings);
    state.searchPattern = state.settings.Dir + "*";
    std::fclose(file);
}

WatchState StartUp(const CommandLineArgs& args)
{
    WatchState state;
    state.settingsPath = SettingsPathFor(args.values[0]);
    if (args.count == 2)
        StartInFolderMode(state, args.values[1]);
    else
        StartInSettingsMode(state);
    return state;
}
