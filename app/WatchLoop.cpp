#include "WatchLoop.h"

#include "app/DangerousTypes.h"
#include "app/EntryOpener.h"
#include "app/OwnFiles.h"
#include "app/WaitForChange.h"
#include "app/WatchedDir.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/FolderListing.h"
#include "platform/HeldEntry.h"
#include "platform/System.h"
#include "ui/FaxPromptDlg.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

enum PromptAnswer { Undecided = 0, Show = 1, Ignore = 2 };

// A prompt that cannot be shown is asked again for the next entry, so often at most: a dialog
// that could not be made so many times in a row will not be made at the next try either.
const int kMostPrompts = 8;

// A file written and made this long ago is at rest whatever the pass saw before: it is no fax
// still being written, unless the clock of the share is that far behind this one. Judged by this
// machine's clock, not by the share's as learnt: a lead taken from a few entries stamped ahead
// alike may be wrong, and must not make a fax that a writer began just now look written long ago.
const int64_t kWrittenLongAgo = 60;

// Judging a new entry can cost a look for its writer and a question to the system about its type,
// about a millisecond each under Wine: a flood of 100,000 new files would hold every fax up for
// minutes. A listing does so much of that work and leaves the rest to the next pass, which comes
// a second on; the entries that the folder's notification named as come, and that are not yet
// dealt with, have a share of their own, so that a fax dropped into a flood is judged by the pass
// it wakes, and by the next where it is not yet at rest. What is left holds LastTime below it, so
// nothing is lost.
class CWorkBound {
public:
    static constexpr int kMostCostlyPerListing = 500;

    // Whether one more costly entry may be judged by this listing.
    bool Allows(bool named)
    {
        int& spent = named ? m_onNamed : m_onOthers;
        return spent++ < kMostCostlyPerListing;
    }

private:
    int m_onNamed = 0;
    int m_onOthers = 0;
};

// What stays the same through one pass.
struct PassContext {
    int64_t now;        // by the share's clock, which stamps its entries
    int64_t machineNow; // by this machine's, never ahead of the share's as learnt
    DWORD tick;
    bool afterQuietSecond;             // the folder's notification saw no change for a second before it
    mutable bool tookOnTheQuietSecond; // an entry of the listing at hand was at rest by it alone
    COwnFiles ownFiles;
    mutable CTypeVerdicts types; // what the system said of types, in this pass
    mutable CWorkBound work;     // of the listing at hand
    bool workThrough;            // the bound's work is lifted: the last pass's left-over did not fit
};

// What the pass makes of an entry. Every rule on entries is here, so that both listings of the
// pass judge alike.
enum class EntryKind {
    PassedOver,     // a dot name or one of the program's own files: as if it were not there
    DealtWith,      // not new
    Dangerous,      // new, but never offered nor opened
    LeftToWriter,   // new, still being written: not offered, and LastTime stays below it
    LeftToClock,    // new, stamped ahead of the clock with no room to remember it: left until then
    LeftToNextPass, // new, beyond the work a listing does: judged by a later pass, LastTime below it
    Answered,       // new, left over by a pass that asked: dealt with by its answer
    Offerable,      // new, and may be shown
};

struct Judged {
    EntryKind kind;
    int64_t stamp; // the newer of its two time stamps
    // Whether its stamp may become LastTime: it was met, and the clock has reached it.
    bool counts;
};

// The first listing of a pass looks for writers and remembers the new entries stamped ahead of
// the clock; the second goes by what the first found. An entry found by its name, ahead of a
// listing, leaves to the listing all that must be remembered.
enum class Listing { First, Again, ByName };

int64_t NewestTimeOf(const FindData& entry) { return std::max(entry.time_write, entry.time_create); }

bool IsPassedOver(const FindData& entry, const PassContext& pass)
{
    return HasDotName(entry) || pass.ownFiles.Holds(entry);
}

// A file is offered only once it is at rest, so that no half-written fax is shown: a writer on a
// share that holds no sharing mode (a fax server on Linux writing into a Samba share) cannot be
// seen otherwise. The quiet second before the pass shows the whole folder unchanged, up to the
// pass's own second, in which a file may come while the folder is listed; a pass that came at
// the settle's bound or after a wait that timed out has shown nothing, and looks again. What the
// quiet second showed is kept as a sight for the next pass, for one that puts off its prompt.
// The pass's own second is this machine's too, as a lead of the share's clock may be wrong: where
// it is right, a fax stamped within it waits for its second look, a second on.
bool IsAtRest(const FindData& entry, const PassContext& pass, WatchState& state)
{
    const int64_t stamp = NewestTimeOf(entry);
    if (stamp < pass.machineNow - kWrittenLongAgo || state.known.beingWritten.IsSeenAtRest(entry, pass.tick))
        return true;
    if (!pass.afterQuietSecond || stamp >= pass.machineNow)
        return false;
    state.known.beingWritten.SeenAtRest(entry, pass.tick);
    pass.tookOnTheQuietSecond = true;
    return true;
}

// A new file that a writer is at work on is left out of the pass, but only so long: the record
// of it is what the second listing goes by. One that the first listing had no word on, as it is
// now, came or was written anew while the prompt waited, and is looked at for a writer that holds it.
// Whether a writer can still be at work, and for how long it has been, go by this machine's clock:
// the share's, as learnt, moves with its lead.
bool IsLeftToWriter(const FindData& entry, int64_t stamp, const PassContext& pass, WatchState& state,
                    Listing listing, bool offerable)
{
    if (IsFolder(entry) || !CEntriesBeingWritten::CouldBeAtWork(stamp, pass.machineNow))
        return false;
    // At rest only by the quiet second before this pass; what a writer holds waits for the listing.
    if (listing == Listing::ByName)
        return !pass.afterQuietSecond || stamp >= pass.now || IsBeingWritten(WatchedDir(state), entry);
    if (listing == Listing::Again)
        return state.known.beingWritten.Knows(entry) ? state.known.beingWritten.WaitsFor(entry)
                                                     : IsBeingWritten(WatchedDir(state), entry);
    const bool held = IsBeingWritten(WatchedDir(state), entry);
    return (held || !IsAtRest(entry, pass, state)) &&
           state.known.beingWritten.WaitFor(entry, stamp, pass.tick, held, offerable);
}

// An entry stamped ahead of the clock is offered once and remembered, where there is room; else
// it waits until the clock reaches it and it is new like any other. The second listing opens only
// those the first one remembered.
bool IsLeftToClock(const FindData& entry, int64_t stamp, const PassContext& pass, const WatchState& state,
                   Listing listing)
{
    if (stamp <= pass.now || state.known.dealtWith.IsNoted(entry, stamp))
        return false;
    return listing != Listing::First || !state.known.HasRoom();
}

// What judging an entry costs beyond its listing: a look for its writer, or a question to the
// system about a type not yet judged in this pass.
bool IsCostlyToJudge(const FindData& entry, int64_t stamp, const PassContext& pass, const WatchState& state,
                     Listing listing)
{
    const bool looksForWriter = !IsFolder(entry) &&
                                CEntriesBeingWritten::CouldBeAtWork(stamp, pass.machineNow) &&
                                (listing == Listing::First || !state.known.beingWritten.Knows(entry));
    return looksForWriter || pass.types.WouldAsk(entry);
}

// A flood is asked about once: what a pass left over, stamped from the oldest entry it left up to
// the newest it met (and at most up to its clock), is dealt with by its answer while the passes
// after it work through the rest, so that the user is not asked again and again; LastTime passing
// that stamp ends it. What came since raises a prompt of its own: what is stamped outside that
// span, or was not among the entries left over as far as they are remembered, or was named by the
// notification since that pass; also one moved in with older stamps, and one named since whose
// own prompt could not be shown. At or below LastTime only what the notification named before
// that pass: its listing met it and left it over. By stamps alone, one there may have come since.
bool IsCoveredByAnAnswer(const FindData& entry, int64_t stamp, const WatchState& state)
{
    const bool leftOverByThePassThatAsked =
        stamp > state.settings.LastTime
            ? state.known.IsLeftOverAnswered(entry, stamp)
            : state.answeredUpTo > state.settings.LastTime && state.known.IsNamedNew(entry, stamp);
    return stamp >= state.answeredFrom && stamp <= state.answeredUpTo && leftOverByThePassThatAsked &&
           !state.known.IsNamedSince(state.answeredIn, entry, stamp);
}

// The answer of a pass that left work over, before LastTime moves on. One given while an earlier
// answer still covers a span adds to it.
void CoverByTheAnswer(WatchState& state, int64_t oldestLeft, int64_t newestMet, int64_t now,
                      int64_t lastTimeToBe)
{
    const bool covering = state.answeredUpTo > lastTimeToBe;
    state.answeredFrom = covering ? std::min(state.answeredFrom, oldestLeft) : oldestLeft;
    state.answeredUpTo = std::max(state.answeredUpTo, std::min(newestMet, now));
    state.answeredIn = state.known.Notification();
    state.known.CoverWhatWasLeftOver(covering);
}

EntryKind KindOf(const FindData& entry, int64_t stamp, const PassContext& pass, WatchState& state,
                 Listing listing)
{
    if (!state.known.IsNewBeyondStamps(entry, stamp) &&
        state.known.dealtWith.Cover(entry, stamp, state.settings.LastTime, pass.now))
        return EntryKind::DealtWith;
    if (IsLeftToClock(entry, stamp, pass, state, listing))
        return EntryKind::LeftToClock;
    // Those stamped ahead of the clock are bounded already, by the room to remember them.
    if (stamp <= pass.now && IsCostlyToJudge(entry, stamp, pass, state, listing) && !pass.workThrough &&
        !pass.work.Allows(state.known.IsNamedNew(entry, stamp)))
        return EntryKind::LeftToNextPass;
    // Before the type's verdict: a writer's temporary file, never opened, may be renamed to a fax
    // once it is written, and LastTime must not have passed it by then.
    const bool dangerous = IsDangerousToOpen(entry, pass.types);
    if (IsLeftToWriter(entry, stamp, pass, state, listing, !dangerous))
        return EntryKind::LeftToWriter;
    if (dangerous)
        return EntryKind::Dangerous;
    if (stamp > pass.now && listing == Listing::First)
        state.known.dealtWith.Note(entry, stamp);
    return IsCoveredByAnAnswer(entry, stamp, state) ? EntryKind::Answered : EntryKind::Offerable;
}

Judged Judge(const FindData& entry, const PassContext& pass, WatchState& state, Listing listing)
{
    if (IsPassedOver(entry, pass))
        return { EntryKind::PassedOver, 0, false };
    const int64_t stamp = NewestTimeOf(entry);
    const EntryKind kind = KindOf(entry, stamp, pass, state, listing);
    const bool met = kind != EntryKind::LeftToWriter && kind != EntryKind::LeftToClock &&
                     kind != EntryKind::LeftToNextPass;
    return { kind, stamp, met && stamp <= pass.now };
}

// What the first listing of a pass found, once it is closed.
struct Findings {
    bool listed = false;
    int offerable = 0;
    std::vector<std::string> firstOfferable; // the first kMostPrompts of them, by KeyOf
    int64_t newest = INT64_MIN;              // the newest time stamp among the entries that count
    int64_t newestUnnoted = INT64_MIN;       // ... among those that count but were not noted
    int64_t oldestLeft = INT64_MAX;          // the oldest time stamp left to the next pass
    int64_t newestMet = INT64_MIN;           // the newest time stamp of any entry met
    bool brokenOff = false;                  // for a change, before its end
};

// A listing through a flood takes a second or more, and a fax that comes meanwhile would wait
// for its end, then for the quiet second, then for the next listing. Where the last pass left
// work over, the listing looks for a change every so many entries and gives way to the pass that
// the change wakes, which finds what came by its name. It does so once in a row, so that changes
// that keep coming cannot keep the flood from being worked through; nothing is asked or recorded
// from a listing broken off.
const int kEntriesBetweenLooksForAChange = 256;

bool BreaksOffForAChange(const WatchState& state, int listed)
{
    return state.workLeftOver && !state.listingBrokenOff && listed % kEntriesBetweenLooksForAChange == 0 &&
           state.folderChanges.HasChanged();
}

// Notes the entries that count from the stamp on that LastTime will have, so that they are not
// offered again: the newest met, or from noteFrom where that lies below. Those stamped in the
// last minute are noted too: the second listing opens only what it knows the first one met, and
// an older entry that arrived since is at rest. So are those of LastTime's own second, for a pass
// that puts off its prompt. Older entries, the bulk of a large folder, cost nothing here.
void CountAndNote(const FindData& entry, int64_t stamp, int64_t noteFrom, const PassContext& pass,
                  Findings& found, WatchState& state)
{
    const auto noteFloor = [&] {
        return std::min({ found.newest, noteFrom, pass.machineNow - kWrittenLongAgo });
    };
    if (stamp > found.newest) {
        found.newest = stamp;
        const int64_t forgotten =
            state.known.dealtWith.ForgetNotesBelow(noteFloor(), state.settings.LastTime);
        found.newestUnnoted = std::max(found.newestUnnoted, forgotten);
    }
    if ((stamp >= noteFloor() || stamp == state.settings.LastTime) && stamp >= state.settings.LastTime)
        state.known.dealtWith.Note(entry, stamp);
    else
        found.newestUnnoted = std::max(found.newestUnnoted, stamp);
}

// What the pass decides on by name, so that a name that its notification gives later for an
// entry the listing met already offers nothing: those offered or never to be. Only those that
// came so lately, or that the notification named, must be kept for certain; the rest as room
// allows (one that was moved in while the listing met it may be offered twice).
void DecideOn(const FindData& entry, const Judged& judged, const PassContext& pass, WatchState& state)
{
    if (judged.kind != EntryKind::Offerable && judged.kind != EntryKind::Dangerous &&
        judged.kind != EntryKind::Answered)
        return;
    if (judged.kind == EntryKind::Offerable && state.known.IsNewBeyondStamps(entry, judged.stamp))
        state.known.OfferBeyondStamps(entry, judged.stamp);
    const bool lately =
        judged.stamp >= pass.machineNow - kWrittenLongAgo || state.known.IsNamedNew(entry, judged.stamp);
    state.known.Decide(entry, judged.stamp, lately, state.folderChanges.IsOpen());
}

// The whole listing, closed before anybody is asked: nothing that arrives while the prompt waits
// can slip behind a listing that is still open.
Findings ListAndCountOnce(WatchState& state, const PassContext& pass, int64_t noteFrom)
{
    Findings found;
    FindData entry{};
    CFindHandle listing = FindFirstEntry(state.searchPattern, entry);
    if (!listing.IsOpen())
        return found;
    found.listed = true;
    pass.work = CWorkBound();
    state.known.beingWritten.ForgetThisPass();
    state.known.dealtWith.ForgetNotes();
    state.known.BeginListing();
    int listed = 0;
    do {
        if (BreaksOffForAChange(state, ++listed)) {
            state.known.beingWritten.KeepWhatWasNotReached();
            found.brokenOff = true;
            return found;
        }
        if (!IsPassedOver(entry, pass))
            state.known.Meet(entry, NewestTimeOf(entry), state.settings.LastTime);
        const Judged judged = Judge(entry, pass, state, Listing::First);
        if (judged.kind == EntryKind::Offerable && found.offerable++ < kMostPrompts)
            found.firstOfferable.push_back(KeyOf(entry));
        DecideOn(entry, judged, pass, state);
        if (judged.kind == EntryKind::LeftToNextPass) {
            found.oldestLeft = std::min(found.oldestLeft, judged.stamp);
            state.known.LeaveToNextPass(entry, judged.stamp);
        }
        if (judged.kind != EntryKind::PassedOver)
            found.newestMet = std::max(found.newestMet, judged.stamp);
        if (judged.counts)
            CountAndNote(entry, judged.stamp, noteFrom, pass, found, state);
        // What is neither noted nor new beyond its stamps the opens take as met whatever its name:
        // its stamps alone make it new, and they are older than a minute and than LastTime to be.
        if (judged.kind == EntryKind::Offerable && (state.known.dealtWith.IsNoted(entry, judged.stamp) ||
                                                    state.known.IsNewBeyondStamps(entry, judged.stamp)))
            state.known.OfferedByTheFirstListing(entry);
    } while (listing.FindNext(entry));
    state.known.EndListing();
    return found;
}

// LastTime stays below every file that a writer still holds and every entry left to the next
// pass, so that it can never fall behind, and never runs ahead of the clock: only what the clock
// has reached counts.
int64_t TimeToRecord(const WatchState& state, const PassContext& pass, const Findings& found)
{
    int64_t time = std::min({ std::max(state.newestTime, found.newest), pass.now, found.oldestLeft - 1 });
    if (state.known.beingWritten.Any())
        time = std::min(time, state.known.beingWritten.OldestStamp() - 1);
    return std::max(time, state.settings.LastTime);
}

// Every entry that counts from the LastTime to be recorded on must be noted. A writer found late
// in the listing can hold that below entries already passed: the listing is made again, noting
// from there. Writers rarely hold files older than the newest, so this is rarely needed, and a
// listing of its own is enough in all but a race with a second writer.
Findings ListAndCountWithinThePass(WatchState& state, const PassContext& pass)
{
    pass.tookOnTheQuietSecond = false;
    Findings found = ListAndCountOnce(state, pass, INT64_MAX);
    for (int again = 0; again < 2 && found.listed && !found.brokenOff &&
                        found.newestUnnoted >= TimeToRecord(state, pass, found);
         ++again)
        found = ListAndCountOnce(state, pass, TimeToRecord(state, pass, found));
    return found;
}

Findings ListAndCount(WatchState& state, const PassContext& pass)
{
    state.known.beingWritten.BeginPass();
    return ListAndCountWithinThePass(state, pass);
}

// The quiet second showed the folder unchanged up to the listing, not during it: an entry that
// came while the folder was listed, stamped well before (a copy that keeps its stamps), may still
// be written. Where the folder changed meanwhile, what the listing took on the quiet second alone
// waits for its second look, a second on, as after any wait that showed nothing.
bool ChangedWhileTakenOnTheQuietSecond(WatchState& state, PassContext& pass)
{
    if (!pass.tookOnTheQuietSecond || !state.folderChanges.HasChanged())
        return false;
    pass.afterQuietSecond = false;
    return true;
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

// The user's answer, and the entries that raised a prompt that could not be shown: they are not
// opened.
struct Decision {
    PromptAnswer answer = Undecided;
    std::vector<std::string> notAsked;
};

// One prompt a pass. One that could not be shown is asked again, once for each further entry that
// would have raised it.
Decision AskWhetherToShow(const Findings& found)
{
    Decision decision;
    for (const std::string& entry : found.firstOfferable) {
        decision.answer = AskOnce();
        if (decision.answer != Undecided)
            break;
        decision.notAsked.push_back(entry);
    }
    return decision;
}

// Whether the first listing met an entry that the second one offers: what counts from the
// LastTime to be recorded on, and what is stamped in the last minute, was noted; what is older
// was met, or has arrived since with a stamp that LastTime is about to pass and is at rest.
bool WasMet(const FindData& entry, const Judged& judged, const PassContext& pass, const Findings& found,
            int64_t lastTimeToBe, const WatchState& state)
{
    if (state.known.dealtWith.IsNoted(entry, judged.stamp) ||
        state.known.WasOfferedBeyondStamps(entry, judged.stamp))
        return true;
    return judged.counts && judged.stamp < std::min(lastTimeToBe, pass.machineNow - kWrittenLongAgo) &&
           judged.stamp <= found.newest;
}

bool WasNotAsked(const FindData& entry, const Decision& decision)
{
    const std::vector<std::string>& notAsked = decision.notAsked;
    return std::find(notAsked.begin(), notAsked.end(), KeyOf(entry)) != notAsked.end();
}

// The second listing opens the new entries in listing order, as far as the first one met them;
// what arrived while the prompt waited is left to the next pass.
void ListAgainToOpen(WatchState& state, const PassContext& pass, const Findings& found,
                     const Decision& decision, int64_t lastTimeToBe)
{
    FindData entry{};
    CFindHandle listing = FindFirstEntry(state.searchPattern, entry);
    if (!listing.IsOpen())
        return;
    CEntryOpener opener(WatchedDir(state), state.searchPattern, pass.types);
    pass.work = CWorkBound();
    do {
        const Judged judged = Judge(entry, pass, state, Listing::Again);
        const bool toOpen = judged.kind == EntryKind::Offerable &&
                            WasMet(entry, judged, pass, found, lastTimeToBe, state) &&
                            !WasNotAsked(entry, decision);
        // One that came while the prompt waited may be named by the notification only after this:
        // decided on here, it is not offered again.
        if (toOpen) {
            DecideOn(entry, judged, pass, state);
            state.known.TakenToOpen(entry);
        }
        if (toOpen && !opener.OpenIfStillSafe(entry))
            state.known.NotShown(entry);
        // Held now, by a writer or by a reader that shares nothing (a virus scanner), or beyond
        // this listing's work: what the first listing offered of it is not shown, and LastTime
        // may be about to pass it.
        if ((judged.kind == EntryKind::LeftToWriter || judged.kind == EntryKind::LeftToNextPass) &&
            judged.stamp <= lastTimeToBe)
            state.known.NotShown(entry);
    } while (listing.FindNext(entry));
    if (found.oldestLeft != INT64_MAX)
        opener.ShowTheRest();
    state.known.EndOpens(opener.ShowedTheFolder());
}

// A LastTime ahead of the clock (a clock set back, or a record of an older version that followed
// a stamp ahead) would pass over every fax until the clock catches up: it is taken back to the
// clock, and what lies between is new. The newest stamp met then is as good as unknown. Set back
// while the program runs, the clock may have stamped what came since the last pass with seconds
// before its own now: LastTime goes back below the earliest of them, as far as the machine has
// run since that pass, so that those are new too. So also where the clock is past LastTime again
// but behind where it was last read: it was set back by less than the time since.
void KeepLastTimeBehindTheClock(WatchState& state, int64_t now, int64_t takenBackTo, bool setBack)
{
    if (state.settings.LastTime > now || (setBack && state.settings.LastTime > takenBackTo)) {
        state.settings.LastTime = takenBackTo;
        state.newestTime = std::min(state.newestTime, takenBackTo);
        // A second that the clock may still stamp in is left open; one below all it can have
        // stamped since the last pass holds only what was dealt with.
        if (takenBackTo < now)
            state.known.dealtWith.ForgetLastSecond();
        else
            state.known.dealtWith.LeaveLastSecondOpen();
        // Recorded at once: a restart before the next record would take the file's LastTime back
        // to its own, later clock, and pass over what came in between. As every record, it leaves
        // the clock's own second open.
        state.timeInFile = std::min(takenBackTo, now - 1);
        SaveSettings(state.settingsPath, state.settings.Dir, state.timeInFile, state.settings.CheckTime);
    }
    if (state.newestTime > now)
        state.newestTime = state.settings.LastTime;
    state.timeInFile = std::min(state.timeInFile, state.settings.LastTime);
}

// The earliest second a clock set back since that tick can have stamped by now, less one: it has
// run at most as long as the machine since.
int64_t LastTimeBelowWhatTheClockStampedSince(DWORD sinceTick, DWORD tick, int64_t now)
{
    const int64_t ranSeconds = (static_cast<int64_t>(static_cast<DWORD>(tick - sinceTick)) + 999) / 1000;
    return now - ranSeconds - 1;
}

// ... since the last pass began, also where it was set back while that pass ran. Before the first
// pass, the clock's own second.
int64_t LastTimeForAClockSetBack(const WatchState& state, const PassContext& pass)
{
    if (!state.passedBefore)
        return pass.now;
    return std::min(LastTimeBelowWhatTheClockStampedSince(state.lastPassTick, pass.tick, pass.now),
                    state.lastTimeForASetBackInPass);
}

// Whether the clock was set back since the last pass began, as far as it shows: it went back
// while that pass asked or opened, or it is behind where that pass left it. One set back by less
// than the time between two looks at it does not show; what it stamps meanwhile goes by LastTime.
bool IsTheClockSetBackSinceTheLastPass(const WatchState& state, int64_t machineNow)
{
    return state.passedBefore &&
           (state.lastTimeForASetBackInPass != INT64_MAX || machineNow < state.clockAtPassEnd);
}

// What the clock says as the pass ends, for the next pass to see whether it was set back: then,
// what came while the pass asked or opened may be stamped below its LastTime, from the earliest
// second the clock can have stamped since the pass began. That is told now, as a clock set on
// again before the next pass would hide it there.
void LookAtTheClockAsThePassEnds(WatchState& state, const PassContext& pass)
{
    state.clockAtPassEnd = SecondsSince1970();
    state.lastTimeForASetBackInPass = INT64_MAX;
    if (state.clockAtPassEnd < pass.machineNow)
        state.lastTimeForASetBackInPass = LastTimeBelowWhatTheClockStampedSince(
            pass.tick, TickCount(), state.known.shareClock.Now(state.clockAtPassEnd));
}

// The settings file never says that the clock's own second is done: a fax may still come stamped
// in it, and after a restart it must be newer than the record. The file holds at most the second
// before, and a pass once the clock has left that second writes the rest (the wait for it is
// short); a stop before then offers that second's entries once more after the restart, a
// duplicate, never a loss. In memory LastTime takes the whole second, as the entries met in it
// are remembered.
void Record(WatchState& state, int64_t time, int64_t now, int64_t oldestLeft)
{
    int64_t inFile = std::min(time, now - 1);
    // Nor that the rest of a second is done where a file stamped in it is still being written.
    if (state.known.beingWritten.Any())
        inFile = std::min(inFile, std::max(state.known.beingWritten.OldestStamp() - 1, state.timeInFile));
    if (inFile > state.timeInFile || state.mustRecord) {
        SaveSettings(state.settingsPath, state.settings.Dir, inFile, state.settings.CheckTime);
        state.timeInFile = inFile;
        state.mustRecord = false;
    }
    state.settings.LastTime = std::max(state.settings.LastTime, time);
    state.known.EndPass(state.settings.LastTime, oldestLeft == INT64_MAX ? INT64_MIN : oldestLeft, now);
}

// Files met for the first time that are not yet known to be at rest (at start, or after a wait
// that saw nothing) mostly are at rest, and their second look comes a second later: the pass
// waits for it before it asks, so that they are offered with the others in one prompt. Only once
// in a row, so that a stream of new files cannot keep the others waiting.
bool AsksAfterTheNextLook(WatchState& state, const Findings& found)
{
    const bool wait = found.offerable > 0 && state.known.beingWritten.AnyFirstMet() && !state.askingPutOff;
    state.askingPutOff = wait;
    if (wait)
        state.known.dealtWith.PutOffPass(state.settings.LastTime);
    return wait;
}

// The entries that the listing met may show the share's clock to be behind what the pass took it
// for: the pass is judged anew by it, so that LastTime does not pass the share's clock.
bool FindsTheSharesClockBehind(WatchState& state, PassContext& pass, int64_t machineNow)
{
    const int64_t now = state.known.shareClock.Now(machineNow);
    if (now >= pass.now)
        return false;
    pass.now = now;
    KeepLastTimeBehindTheClock(state, now, now, false);
    return true;
}

// The entry that the listing gives under a name the notification gave, where there is one; a name
// beyond the code page is left to the listing.
bool FindByName(const WatchState& state, const std::wstring& name, FindData& entry)
{
    const std::string ansi = AnsiOf(name.c_str());
    if (ansi.empty() || ansi.find_first_of("?*") != std::string::npos)
        return false;
    const CString pattern = state.searchPattern.Left(state.searchPattern.GetLength() - 1) + ansi.c_str();
    return FindFirstEntry(pattern, entry).IsOpen();
}

// The entries that the notification named as come since the last pass, that may be shown now, in
// the order the folder lists them, as every pass opens them: not in the order they came.
std::vector<FindData> OfferableByName(WatchState& state, const PassContext& pass)
{
    std::vector<FindData> offerable;
    std::vector<std::string> keys;
    for (const std::wstring& name : state.known.NamesOfWhatCame()) {
        FindData entry{};
        if (!FindByName(state, name, entry) ||
            std::find(keys.begin(), keys.end(), KeyOf(entry)) != keys.end() ||
            !state.known.IsNamedSinceLastPass(entry, NewestTimeOf(entry)))
            continue;
        const Judged judged = Judge(entry, pass, state, Listing::ByName);
        if (judged.kind != EntryKind::Offerable)
            continue;
        keys.push_back(KeyOf(entry));
        offerable.push_back(entry);
        DecideOn(entry, judged, pass, state);
    }
    std::sort(offerable.begin(), offerable.end(), ListsBefore);
    return offerable;
}

// While a flood is worked through, each listing of the whole folder takes a second or more before
// the pass may ask: a fax dropped into it would wait for one listing after the other. The entries
// that the notification named as come since the last pass are found by their names first; where
// any of them may be shown, the pass asks about those alone and leaves the listing to the next
// pass, a second on. LastTime stays as it is: the flood's rest lies below them.
bool OffersWhatCameAheadOfTheListing(WatchState& state, const PassContext& pass)
{
    if (!state.workLeftOver)
        return false;
    const std::vector<FindData> offerable = OfferableByName(state, pass);
    if (offerable.empty())
        return false;
    Findings found;
    found.offerable = static_cast<int>(offerable.size());
    for (const FindData& entry : offerable)
        if (found.firstOfferable.size() < static_cast<size_t>(kMostPrompts))
            found.firstOfferable.push_back(KeyOf(entry));
    const Decision decision = AskWhetherToShow(found);
    if (decision.answer == Undecided)
        return true;
    CEntryOpener opener(WatchedDir(state), state.searchPattern, pass.types);
    for (const FindData& entry : offerable) {
        if (WasNotAsked(entry, decision))
            continue;
        // Remembered as dealt with until LastTime passes it, so that the listings after do not
        // offer it again: its stamps may lie in LastTime's own second or above, where the flood's
        // rest holds LastTime.
        if (decision.answer == Show && !opener.OpenIfStillSafe(entry))
            state.known.NotShown(entry);
        else if (NewestTimeOf(entry) >= state.settings.LastTime)
            state.known.dealtWith.Remember(entry, NewestTimeOf(entry));
    }
    state.known.Asked(decision.notAsked);
    // Where a listing's answer covers a span, it grows up to what this one asked about, so that the
    // listings after do not offer those stamped above the flood again once the memory at its bound
    // has let go of them (those below are let go last). It grows no lower: what lies there that it
    // did not ask about, a file a writer was at work on, may be new.
    if (state.answeredUpTo > state.settings.LastTime)
        for (const FindData& entry : offerable)
            state.answeredUpTo = std::max(state.answeredUpTo, std::min(NewestTimeOf(entry), pass.now));
    return true;
}

} // namespace

void RunWatchPass(WatchState& state)
{
    FindWatchedDirIfNotFound(state);
    WatchFolderForChanges(state);
    const int64_t machineNow = SecondsSince1970();
    PassContext pass = { state.known.shareClock.Now(machineNow),
                         machineNow,
                         TickCount(),
                         state.quietBeforePass,
                         false,
                         COwnFiles(state.settingsPath, state.searchPattern),
                         {},
                         {},
                         state.known.MustWorkThroughLeftOver() };
    KeepLastTimeBehindTheClock(state, pass.now, LastTimeForAClockSetBack(state, pass),
                               IsTheClockSetBackSinceTheLastPass(state, machineNow));
    state.passedBefore = true;
    state.lastPassTick = pass.tick;
    const bool askedByName = OffersWhatCameAheadOfTheListing(state, pass);
    Findings found;
    if (!askedByName)
        found = ListAndCount(state, pass);
    if (!askedByName && !found.brokenOff && FindsTheSharesClockBehind(state, pass, machineNow))
        found = ListAndCount(state, pass);
    if (!askedByName && !found.brokenOff && ChangedWhileTakenOnTheQuietSecond(state, pass))
        found = ListAndCountWithinThePass(state, pass);
    state.listingBrokenOff = found.brokenOff;
    if (askedByName || found.brokenOff) {
        LookAtTheClockAsThePassEnds(state, pass);
        WaitForNextPass(state);
        return;
    }
    state.workLeftOver = found.oldestLeft != INT64_MAX;
    if (found.listed && !AsksAfterTheNextLook(state, found)) {
        const int64_t lastTimeToBe = TimeToRecord(state, pass, found);
        state.newestTime = std::max(state.newestTime, found.newest);
        const Decision decision = AskWhetherToShow(found);
        if (decision.answer == Show)
            ListAgainToOpen(state, pass, found, decision, lastTimeToBe);
        // A pass whose prompt could not be shown at all records nothing: its entries stay new.
        if (decision.answer != Undecided || found.offerable == 0) {
            state.known.Asked(decision.notAsked);
            if (decision.answer != Undecided && state.workLeftOver)
                CoverByTheAnswer(state, found.oldestLeft, found.newestMet, pass.now, lastTimeToBe);
            Record(state, lastTimeToBe, pass.now, found.oldestLeft);
        }
    }
    LookAtTheClockAsThePassEnds(state, pass);
    WaitForNextPass(state);
}

void RunWatchLoop(WatchState& state)
{
    for (;;)
        RunWatchPass(state);
}
