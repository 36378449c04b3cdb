#include "bench/WatchSetup.h"

#include "platform/FolderListing.h"

WatchState StateFor(const std::string& path, const CString& settingsPath, int64_t lastTime, int32_t checkTime)
{
    WatchState state;
    state.settings.Dir = (path + "\\").c_str();
    state.settings.LastTime = lastTime;
    state.settings.CheckTime = checkTime;
    state.settingsPath = settingsPath;
    state.searchPattern = state.settings.Dir + "*";
    return state;
}

WatchState QuietStateFor(const CBenchFolder& folder, const CString& settingsPath)
{
    return StateFor(folder.Path(), settingsPath, folder.NewestStamp(), 0);
}

int ListEntries(const char* pattern)
{
    FindData entry{};
    CFindHandle listing = FindFirstEntry(pattern, entry);
    int count = 0;
    if (listing.IsOpen()) {
        do
            ++count;
        while (listing.FindNext(entry));
    }
    return count;
}
