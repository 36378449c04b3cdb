#include "WaitForChange.h"

#include "app/Yielding.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/System.h"

#include <algorithm>

namespace {

// A fax server or scanner writes a file in steps (create, write, close, rename), and a batch of
// scans comes as several files: a second without a change lets those finish and become one
// prompt, and is still well within what a user waits for. Changes that never pause (a large copy,
// a writer at work beside complete faxes) get their pass four seconds after the first of them, or
// CheckTime seconds where that is shorter, so that a look comes at least every CheckTime seconds.
// Between looks the wait sleeps a quarter of a second, so that a folder that changes all the time
// costs four looks a second, not a busy loop.
const DWORD kQuietMs = 1000;
const DWORD kLongestSettleMs = 4000;
const DWORD kBetweenLooksMs = 250;
// A file not yet seen at rest is looked at again a second on, also while the folder keeps
// changing: unchanged by then, it is at rest, and the complete faxes beside a writer at work are
// offered within a second or two. So is a folder whose record still lacks the clock's second, and
// one with new entries that the last pass left to the next (it waits a second for a change).
const DWORD kLookAgainMs = 1000;
// Three settles in a row without a quiet second: something rewrites a file all the time. The
// folder is then polled as a share without notifications is, for one interval.
const int kUnsettledLimit = 3;

// The product wraps in 32 bits, as the interval always has: -1 s sleeps about 49.7 days.
DWORD IntervalInMilliseconds(int32_t seconds) { return static_cast<uint32_t>(seconds) * 1000u; }

enum SettleEnd { Quiet, AtTheBound, GaveUp };

// After a change, until the folder has been quiet for a while or the settle's bound is reached.
// The notification is armed again only after a wait that saw a change.
SettleEnd Settle(CFolderChanges& changes, DWORD bound)
{
    const DWORD firstChange = TickCount();
    for (;;) {
        SleepMilliseconds(kBetweenLooksMs);
        const DWORD elapsed = TickCount() - firstChange;
        if (elapsed >= bound)
            return AtTheBound;
        if (!changes.Rearm()) {
            changes.Close();
            return GaveUp;
        }
        const DWORD wait = std::min(kQuietMs, bound - elapsed);
        switch (changes.WaitForChange(wait)) {
        case CFolderChanges::Changed:
            break;
        case CFolderChanges::TimedOut:
            return wait == kQuietMs ? Quiet : AtTheBound;
        case CFolderChanges::Failed:
            changes.Close();
            return GaveUp;
        }
    }
}

void SleepInstead(WatchState& state, DWORD interval)
{
    state.folderChanges.Close();
    state.unsettledWaits = 0;
    WaitOrYield(state, interval);
}

} // namespace

// A new notification for every pass: one set up before the folder was removed and made anew, or
// renamed away and another put in its place, would watch the old folder. CheckTime 0 waits for
// nothing.
void WatchFolderForChanges(WatchState& state)
{
    state.folderChanges.Close();
    state.known.TakeNames(state.folderChanges.TakeNames(), state.settings.LastTime);
    state.known.BeginNotification();
    state.folderChanges = state.settings.CheckTime == 0
                              ? CFolderChanges()
                              : CFolderChanges::Watch(FolderOfArgument(state.searchPattern));
}

// Where the folder cannot be watched (missing, or a share that sends no notifications), where
// the wait fails, and where it never settles, the pass comes after the plain sleep; the next pass
// tries again.
void WaitForNextPass(WatchState& state)
{
    const DWORD checkInterval = IntervalInMilliseconds(state.settings.CheckTime);
    const bool lookAgain =
        state.known.beingWritten.AnyToLookAtAgain() || state.timeInFile < state.settings.LastTime;
    const DWORD interval =
        lookAgain || state.workLeftOver ? std::min(checkInterval, kLookAgainMs) : checkInterval;
    // What a pass left over only waits as long: a change meanwhile, such as a fax dropped into a
    // flood, settles as any other, so that the pass after it sees the fax at rest.
    const DWORD settleBound = std::min(kLongestSettleMs, lookAgain ? interval : checkInterval);
    CFolderChanges& changes = state.folderChanges;
    state.quietBeforePass = false;
    if (!changes.IsOpen() || state.unsettledWaits >= kUnsettledLimit) {
        SleepInstead(state, interval);
        return;
    }
    switch (WaitOrYield(state, interval)) {
    case CFolderChanges::TimedOut:
        break;
    case CFolderChanges::Failed:
        SleepInstead(state, interval);
        break;
    case CFolderChanges::Changed: {
        const SettleEnd end = Settle(changes, settleBound);
        state.quietBeforePass = end == Quiet;
        state.unsettledWaits = end == AtTheBound ? state.unsettledWaits + 1 : 0;
        break;
    }
    }
}
