#include "WatchLoop.h"

#include "app/DangerousTypes.h"
#include "app/OwnFiles.h"
#include "app/WaitForChange.h"
#include "platform/Clock.h"
#include "platform/FolderListing.h"
#include "platform/Shell.h"
#include "platform/System.h"
#include "ui/FaxPromptDlg.h"

#include <algorithm>
#include <climits>

namespace {

enum PromptAnswer { Undecided = 0, Show = 1, Ignore = 2 };

// A clock that is merely off by some hours, or set to another time zone, stays within a day; an
// entry stamped further ahead would move LastTime past every fax to come.
const int64_t kFarAheadSeconds = 24 * 60 * 60;

// What the first listing of a pass found, once it is closed.
struct Findings {
    bool listed = false;
    int offerable = 0;          // new entries that may be shown
    int32_t newest = INT32_MIN; // the newest time stamp among the entries that count
};

// The user's answer, and how many of the entries that would have asked came before it.
struct Decision {
    PromptAnswer answer = Undecided;
    int entriesBefore = 0;
};

int32_t NewestTimeOf(const FindData& entry) { return std::max(entry.time_write, entry.time_create); }

bool IsFarAhead(int32_t stamp, int64_t now) { return stamp > now + kFarAheadSeconds; }

bool IsNew(const FindData& entry, int32_t stamp, const WatchState& state)
{
    return !state.dealtWith.Cover(entry, stamp, state.settings.LastTime);
}

// What stays the same through one pass.
struct PassContext {
    int64_t now;
    COwnFiles ownFiles;
};

bool IsPassedOver(const FindData& entry, const PassContext& pass)
{
    return HasDotName(entry) || pass.ownFiles.Holds(entry);
}

// An entry that counts towards LastTime. The entries at the newest time stamp met so far are noted:
// only they can be in LastTime's second after the pass, so older entries, the bulk of a large
// folder, cost nothing here.
void Count(const FindData& entry, int32_t stamp, Findings& found, WatchState& state)
{
    if (stamp > found.newest) {
        found.newest = stamp;
        state.dealtWith.ForgetNotesBelow(stamp);
    }
    if (stamp == found.newest && stamp >= state.settings.LastTime)
        state.dealtWith.Note(entry, stamp);
}

// A new file that a writer still holds is left out of this pass: not offered, not counted.
bool IsLeftToWriter(const FindData& entry, int32_t stamp, int64_t now, WatchState& state)
{
    return !IsFolder(entry) && IsBeingWritten(state.settings.Dir, entry) &&
           state.beingWritten.WaitFor(entry, stamp, now);
}

// The whole listing, closed before anybody is asked: nothing that arrives while the prompt waits
// can slip behind a listing that is still open.
Findings ListAndDecide(WatchState& state, const PassContext& pass)
{
    Findings found;
    FindData entry{};
    CFindHandle listing = FindFirstEntry(state.searchPattern, entry);
    if (!listing.IsOpen())
        return found;
    found.listed = true;
    state.beingWritten.BeginPass();
    do {
        if (IsPassedOver(entry, pass))
            continue;
        const int32_t stamp = NewestTimeOf(entry);
        const bool isNew = IsNew(entry, stamp, state);
        if (isNew && !IsDangerousToOpen(entry)) {
            if (IsLeftToWriter(entry, stamp, pass.now, state))
                continue;
            ++found.offerable;
        }
        if (!IsFarAhead(stamp, pass.now))
            Count(entry, stamp, found, state);
        else if (isNew)
            state.dealtWith.Note(entry, stamp);
    } while (listing.FindNext(entry));
    return found;
}

// Any other result, such as -1 for a dialog that could not be created, leaves the pass
// undecided.
PromptAnswer AskOnce()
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

// One prompt a pass. One that could not be shown is asked again, once for each further entry that
// would have raised it; the entries before the answer are not opened.
Decision AskWhetherToShow(int offerable)
{
    Decision decision;
    for (; decision.entriesBefore < offerable; ++decision.entriesBefore) {
        decision.answer = AskOnce();
        if (decision.answer != Undecided)
            break;
    }
    return decision;
}

// LastTime stays below every file that a writer still holds, so that it can never fall behind.
int32_t TimeToRecord(const WatchState& state)
{
    int64_t time = state.newestTime;
    if (state.beingWritten.Any())
        time = std::min<int64_t>(time, int64_t{ state.beingWritten.OldestStamp() } - 1);
    return static_cast<int32_t>(std::max<int64_t>(time, state.settings.LastTime));
}

// Right before the shell is handed an entry, it is looked at again as it is now, and held so
// until the shell has it: still there, still of the same kind, still safe to open.
void OpenIfStillSafe(const CString& dir, const FindData& met)
{
    const CHeldEntry now(dir, met);
    if (now.IsHeld() && IsFolder(now.Entry()) == IsFolder(met) && !IsDangerousToOpen(now.Entry()))
        now.ShellOpen();
}

// The second listing opens the new entries in listing order, as far as the first one met them;
// what arrived while the prompt waited is left to the next pass. It also notes every entry from
// the LastTime to be recorded on, where a file still being written holds that below the newest.
void ListAgainToOpen(WatchState& state, const PassContext& pass, const Findings& found,
                     const Decision& decision, int32_t lastTimeToBe)
{
    FindData entry{};
    CFindHandle listing = FindFirstEntry(state.searchPattern, entry);
    if (!listing.IsOpen())
        return;
    int toSkip = decision.entriesBefore;
    do {
        if (IsPassedOver(entry, pass) || state.beingWritten.WaitsFor(entry))
            continue;
        const int32_t stamp = NewestTimeOf(entry);
        const bool farAhead = IsFarAhead(stamp, pass.now);
        if (farAhead ? !state.dealtWith.IsNoted(entry, stamp) : stamp > found.newest)
            continue;
        if (!farAhead && stamp >= lastTimeToBe)
            state.dealtWith.Note(entry, stamp);
        if (decision.answer != Show || !IsNew(entry, stamp, state) || IsDangerousToOpen(entry))
            continue;
        if (toSkip > 0)
            --toSkip;
        else
            OpenIfStillSafe(state.settings.Dir, entry);
    } while (listing.FindNext(entry));
}

void Record(WatchState& state, int32_t time)
{
    if (time > state.settings.LastTime) {
        SaveSettings(state.settingsPath, state.settings.Dir, time, state.settings.CheckTime);
        state.settings.LastTime = time;
    }
    state.dealtWith.EndPass(state.settings.LastTime);
}

} // namespace

void RunWatchPass(WatchState& state)
{
    WatchFolderForChanges(state);
    const PassContext pass = { SecondsSince1970(), COwnFiles(state.settingsPath, state.searchPattern) };
    const Findings found = ListAndDecide(state, pass);
    if (found.listed) {
        state.newestTime = std::max(state.newestTime, found.newest);
        const int32_t lastTimeToBe = TimeToRecord(state);
        const Decision decision = AskWhetherToShow(found.offerable);
        if (decision.answer == Show || lastTimeToBe < found.newest)
            ListAgainToOpen(state, pass, found, decision, lastTimeToBe);
        Record(state, lastTimeToBe);
    }
    WaitForNextPass(state);
}

void RunWatchLoop(WatchState& state)
{
    for (;;)
        RunWatchPass(state);
}
