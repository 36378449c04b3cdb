#include "WatchLoop.h"

#include "app/DangerousTypes.h"
#include "platform/FolderListing.h"
#include "platform/Shell.h"
#include "platform/System.h"
#include "ui/FaxPromptDlg.h"

#include <algorithm>

namespace {

enum PromptAnswer { Undecided = 0, Show = 1, Ignore = 2 };

int32_t NewestTimeOf(const FindData& entry) { return std::max(entry.time_write, entry.time_create); }

bool IsNew(const FindData& entry, const WatchState& state)
{
    const int32_t lastTime = state.settings.LastTime;
    if (entry.time_write > lastTime || entry.time_create > lastTime)
        return true;
    return state.namesAtLastTimeKnown && NewestTimeOf(entry) == lastTime &&
           state.namesAtLastTime.count(entry.name) == 0;
}

// Any other result, such as -1 for a dialog that could not be created, leaves the pass
// undecided, so the next new entry asks again.
PromptAnswer AskWhetherToShow()
{
    CFaxPromptDlg dialog(nullptr);
    switch (dialog.DoModal()) {
    case IDOK:
        return Show;
    case IDCANCEL:
        return Ignore;
    default:
        return Undecided;
    }
}

// The pass asks at its first new entry, then opens each new entry if the answer was "Anzeigen".
// An entry that would run code is never offered.
void OfferNewEntry(const FindData& entry, const CString& dir, PromptAnswer& promptAnswer)
{
    const CString path = dir + entry.name;
    if (IsDangerousToOpen(entry, path))
        return;
    if (promptAnswer == Undecided)
        promptAnswer = AskWhetherToShow();
    if (promptAnswer == Show)
        ShellOpen(path);
}

// The names met at the newest second of a pass. Only a second from LastTime on can be LastTime's
// after the pass, so older entries, the bulk of a large folder, cost nothing here.
void NoteNameAtNewest(const FindData& entry, int32_t lastTime, int32_t& passNewest,
                      std::set<std::string>& names)
{
    const int32_t newest = NewestTimeOf(entry);
    if (newest < lastTime || newest < passNewest)
        return;
    if (newest > passNewest) {
        passNewest = newest;
        names.clear();
    }
    names.insert(entry.name);
}

// Names are kept while LastTime stays, so that an entry that was away for a pass (deleted and
// put back, or a share that hiccuped) is not offered again.
void RememberNamesAtLastTime(WatchState& state, int32_t passNewest, const std::set<std::string>& names)
{
    if (passNewest == state.settings.LastTime)
        state.namesAtLastTime.insert(names.begin(), names.end());
    state.namesAtLastTimeKnown = true;
}

// The product wraps in 32 bits, as the interval always has: -1 s sleeps about 49.7 days.
DWORD IntervalInMilliseconds(int32_t seconds) { return static_cast<uint32_t>(seconds) * 1000u; }

} // namespace

void RunWatchPass(WatchState& state)
{
    PromptAnswer promptAnswer = Undecided;
    FindData entry{};
    CFindHandle listing = FindFirstEntry(state.searchPattern, entry);
    if (listing.IsOpen()) {
        int32_t passNewest = INT32_MIN;
        std::set<std::string> namesAtPassNewest;
        do {
            if (entry.name[0] == '.')
                continue;
            if (IsNew(entry, state))
                OfferNewEntry(entry, state.settings.Dir, promptAnswer);
            NoteNameAtNewest(entry, state.settings.LastTime, passNewest, namesAtPassNewest);
            state.newestTime = std::max(state.newestTime, NewestTimeOf(entry));
        } while (listing.FindNext(entry));

        if (state.newestTime > state.settings.LastTime) {
            SaveSettings(state.settingsPath, state.settings.Dir, state.newestTime, state.settings.CheckTime);
            state.settings.LastTime = state.newestTime;
            state.namesAtLastTime.clear();
        }
        RememberNamesAtLastTime(state, passNewest, namesAtPassNewest);
        listing.Close();
    }
    SleepMilliseconds(IntervalInMilliseconds(state.settings.CheckTime));
}

void RunWatchLoop(WatchState& state)
{
    for (;;)
        RunWatchPass(state);
}
