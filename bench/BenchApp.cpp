// Measures a watch pass that finds nothing new against the bare listing it is built on, at three
// folder sizes and in the state the program is in between faxes; the memory of a first start's
// pass over new entries, with the prompt answered; memory and handles over a long run of passes;
// and how many passes a burst of files causes.
#include <windows.h>

#include "app/WatchLoop.h"
#include "bench/BenchFolder.h"
#include "bench/Burst.h"
#include "bench/HeapCount.h"
#include "bench/MemoryPeak.h"
#include "bench/ProcessFigures.h"
#include "bench/PromptAnswer.h"
#include "bench/Stopwatch.h"
#include "platform/afx/CWinApp.h"
#include "platform/Clock.h"
#include "platform/FolderListing.h"
#include "platform/System.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The answers a first start's pass is measured with, at the sizes that name them.
enum AnswerFlag { kNoFirstStart = 0, kIgnored = 1, kShown = 2 };
struct Answer {
    int command;
    const char* button;
    unsigned flag;
};
const Answer kAnswers[] = { { IDCANCEL, "Ignorieren", kIgnored }, { IDOK, "Anzeigen", kShown } };

// Small folders are cheap to list, so they get more repetitions against the noise of other load.
// Anzeigen hands every entry to the shell, which takes some milliseconds under Wine even where it
// finds no program to start: over 100,000 entries that pass takes about ten minutes, so it is
// measured over 10,000.
struct FolderSize {
    int entries;
    int repetitions;
    unsigned firstStarts;
};
const FolderSize kSizes[] = { { 1000, 51, kNoFirstStart }, { 10000, 21, kShown }, { 100000, 9, kIgnored } };
const int kSmallFirstStart = 100;
const double kRatioGoal = 1.05;
const int kLongRunEntries = 1000;
// The second is the baseline once first-use costs are behind.
const int kLongRunCheckpoints[] = { 0, 1000, 2500, 5000, 7500, 10000 };
const long kOwnGrowthBarKB = 256;
const long kFlatToleranceKB = 64;

// Of several repetitions: the median shows the usual, the minimum the least that other load on the
// machine left in.
struct Timing {
    double medianMs;
    double minimumMs;
};

// From one state, the bare listing first and then a pass.
struct MemoryFigures {
    int listed;
    MemoryPeak before; // the figures of the moment before the listing
    MemoryPeak listing;
    MemoryPeak pass;
    long ownHeapBytes; // the most the pass held through operator new beyond what was held before
    double passMs;
};

struct SizeFigures {
    FolderSize size;
    bool quiet; // the passes found nothing new, as the bench means them to
    MemoryFigures memory;
    Timing listing;
    Timing pass;
};

struct FirstStartFigures {
    int entries;
    const char* button;
    bool answered;
    bool recorded; // LastTime went on to the newest entry's stamp
    MemoryFigures memory;
};

Timing TimingOf(std::vector<double> milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    return { milliseconds[milliseconds.size() / 2], milliseconds.front() };
}

long Growth(unsigned long from, unsigned long to) { return static_cast<long>(to) - static_cast<long>(from); }

// The floor a polling watcher cannot beat: the same listing with nothing done per entry.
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

// tools/bench makes the names beforehand in folders named so (see CBenchFolder::AddFile).
std::string FolderNameFor(int size) { return "Faxe-" + std::to_string(size); }

// As the program sets it up from its settings file; CheckTime 0 waits for nothing after a pass.
WatchState StateFor(const CBenchFolder& folder, const CString& settingsPath, int64_t lastTime)
{
    WatchState state;
    state.settings.Dir = (folder.Path() + "\\").c_str();
    state.settings.LastTime = lastTime;
    state.settings.CheckTime = 0;
    state.settingsPath = settingsPath;
    state.searchPattern = state.settings.Dir + "*";
    return state;
}

// Between faxes LastTime is the newest entry's stamp, so the entries of that second are looked
// up on every pass. The first pass learns them, as after a restart.
WatchState QuietStateFor(const CBenchFolder& folder, const CString& settingsPath)
{
    return StateFor(folder, settingsPath, folder.NewestStamp());
}

bool FillFolder(CBenchFolder& folder, int count)
{
    bool filled = false;
    const double ms = MillisecondsFor([&] { filled = folder.GrowTo(count); });
    if (!filled) {
        std::printf("could not write entry %d in %s\n", folder.Count(), folder.Path().c_str());
        return false;
    }
    std::printf("  %-12s %6d entries written in %5.1f s\n", folder.Name().c_str(), count, ms / 1000.0);
    return true;
}

// Whatever the pass's peak adds beyond the listing's is the program's own. Peaks also move with
// what the listing frees and takes again, so the heap the pass holds is counted as well.
void MeasureMemory(WatchState& state, MemoryFigures& figures)
{
    CMemoryPeak peak;
    peak.Restart();
    figures.before = peak.Peak();
    peak.Restart();
    figures.listed = ListEntries(state.searchPattern);
    figures.listing = peak.Peak();
    const std::size_t heldBefore = HeapBytesHeld();
    StartHeapPeak();
    peak.Restart();
    figures.passMs = MillisecondsFor([&] { RunWatchPass(state); });
    figures.pass = peak.Peak();
    figures.ownHeapBytes = static_cast<long>(HeapPeakBytes() - heldBefore);
}

double TimeListing(const WatchState& state)
{
    return MillisecondsFor([&] { ListEntries(state.searchPattern); });
}

double TimePass(WatchState& state)
{
    return MillisecondsFor([&] { RunWatchPass(state); });
}

// Interleaved and taking turns at going first, so that drift and caches weigh on both alike.
void MeasureTimes(WatchState& state, SizeFigures& figures)
{
    std::vector<double> listing, pass;
    for (int i = 0; i < figures.size.repetitions; ++i) {
        if (i % 2 == 0)
            listing.push_back(TimeListing(state));
        pass.push_back(TimePass(state));
        if (i % 2 == 1)
            listing.push_back(TimeListing(state));
    }
    figures.listing = TimingOf(listing);
    figures.pass = TimingOf(pass);
}

void WarmUp(const CBenchFolder& folder, const CString& settingsPath, const Answer& answer)
{
    WatchState state = StateFor(folder, settingsPath, 0);
    CPromptAnswer prompt(answer.command);
    RunWatchPass(state);
}

// A first start, LastTime 0: every entry is new and the prompt comes, answered from a thread.
void MeasureFirstStarts(const CBenchFolder& folder, const CString& settingsPath, unsigned answers,
                        std::vector<FirstStartFigures>& rows)
{
    for (const Answer& answer : kAnswers) {
        if (!(answers & answer.flag))
            continue;
        WatchState state = StateFor(folder, settingsPath, 0);
        FirstStartFigures figures{};
        figures.entries = folder.Count();
        figures.button = answer.button;
        CPromptAnswer prompt(answer.command);
        MeasureMemory(state, figures.memory);
        figures.answered = prompt.Stop();
        figures.recorded = state.settings.LastTime == folder.NewestStamp();
        rows.push_back(figures);
    }
}

// The first dialog and the first shell launch load what they need into the process, several MB
// under Wine, once: a pass with each answer before the measured ones leaves that out of them.
bool MeasureSmallFirstStart(const std::string& root, const CString& settingsPath,
                            std::vector<FirstStartFigures>& rows)
{
    CBenchFolder folder(root + "\\" + FolderNameFor(kSmallFirstStart));
    if (!FillFolder(folder, kSmallFirstStart))
        return false;
    for (const Answer& answer : kAnswers)
        WarmUp(folder, settingsPath, answer);
    MeasureFirstStarts(folder, settingsPath, kIgnored | kShown, rows);
    return true;
}

// The memory measurement comes first, from the state the smaller folder left, and is the timing's
// warm-up: its pass learns the entries of LastTime's second. Each folder is gone before the next
// is filled.
bool MeasureSizes(const std::string& root, const CString& settingsPath, std::vector<SizeFigures>& rows,
                  std::vector<FirstStartFigures>& firstStarts)
{
    for (const FolderSize& size : kSizes) {
        CBenchFolder folder(root + "\\" + FolderNameFor(size.entries));
        if (!FillFolder(folder, size.entries))
            return false;
        WatchState state = QuietStateFor(folder, settingsPath);
        SizeFigures figures{};
        figures.size = size;
        MeasureMemory(state, figures.memory);
        MeasureTimes(state, figures);
        figures.quiet = state.settings.LastTime == folder.NewestStamp();
        rows.push_back(figures);
        MeasureFirstStarts(folder, settingsPath, size.firstStarts, firstStarts);
    }
    return true;
}

void PrintTimes(const std::vector<SizeFigures>& rows)
{
    std::printf("\nOne pass that finds nothing new vs. the bare listing, ms (interleaved, after a warm-up),\n");
    std::printf("LastTime at the newest entry's stamp and the entries of that second known, as between faxes\n");
    std::printf("                  ----------- median -----------   ---------- minimum -----------\n");
    std::printf("  entries  runs     listing       pass  pass/list     listing       pass  pass/list   listed\n");
    for (const SizeFigures& row : rows) {
        std::printf("  %7d  %4d   %9.3f  %9.3f  %9.2f   %9.3f  %9.3f  %9.2f  %7d%s\n", row.size.entries,
                    row.size.repetitions, row.listing.medianMs, row.pass.medianMs,
                    row.pass.medianMs / row.listing.medianMs, row.listing.minimumMs, row.pass.minimumMs,
                    row.pass.minimumMs / row.listing.minimumMs, row.memory.listed,
                    row.quiet ? "" : "  (the pass found new entries!)");
    }
    bool met = true;
    for (const SizeFigures& row : rows)
        met = met && row.pass.medianMs <= kRatioGoal * row.listing.medianMs &&
              row.pass.minimumMs <= kRatioGoal * row.listing.minimumMs;
    std::printf("  goal pass/list <= %.2f, median and minimum: %s\n", kRatioGoal, met ? "met" : "NOT met");
}

void PrintMemoryRow(const MemoryFigures& row)
{
    std::printf("%9lu  %+8ld  %+12ld  %9lu  %+8ld  %+12ld  %9ld B", row.before.workingSetKB,
                Growth(row.before.workingSetKB, row.listing.workingSetKB),
                Growth(row.listing.workingSetKB, row.pass.workingSetKB), row.before.privateKB,
                Growth(row.before.privateKB, row.listing.privateKB), Growth(row.listing.privateKB, row.pass.privateKB),
                row.ownHeapBytes);
}

void PrintMemoryNotes()
{
    std::printf("  (before: the figure of the moment; +listing: the listing's peak above it; +pass beyond: the\n");
    std::printf("  pass's peak above the listing's; peaks sampled every millisecond from a thread)\n");
    std::printf("  (own heap: the most the pass held through operator new, in bytes)\n");
}

void PrintMemory(const std::vector<SizeFigures>& rows)
{
    std::printf("\nMemory, KB: from one state, the bare listing first, then a pass (the first, which learns\n");
    std::printf("the entries of LastTime's second)\n");
    std::printf("           --------- working set ----------   -------- private bytes ---------       pass's\n");
    std::printf("  entries     before  +listing  +pass beyond     before  +listing  +pass beyond     own heap\n");
    for (const SizeFigures& row : rows) {
        std::printf("  %7d  ", row.size.entries);
        PrintMemoryRow(row.memory);
        std::printf("\n");
    }
    PrintMemoryNotes();
}

long PeakBeyondListingKB(const MemoryFigures& row) { return Growth(row.listing.workingSetKB, row.pass.workingSetKB); }

void PrintOwnGrowth(const char* what, int fromEntries, int toEntries, const MemoryFigures& smallest,
                    const MemoryFigures& largest)
{
    const long listingGrowth = Growth(smallest.listing.workingSetKB, largest.listing.workingSetKB);
    const long peakGrowth = PeakBeyondListingKB(largest) - PeakBeyondListingKB(smallest);
    const long heapGrowth = largest.ownHeapBytes - smallest.ownHeapBytes;
    const bool met = peakGrowth < kOwnGrowthBarKB && heapGrowth < kOwnGrowthBarKB * 1024;
    std::printf("\n%s, from %d to %d entries (bar for the pass's own growth: under %ld KB)\n", what, fromEntries,
                toEntries, kOwnGrowthBarKB);
    std::printf("  peak working set of the bare listing     %+9ld KB\n", listingGrowth);
    std::printf("  the pass's peak beyond the listing's     %+9ld KB\n", peakGrowth);
    std::printf("  the pass's own heap                      %+9ld B\n", heapGrowth);
    std::printf("  %s\n", met ? "met" : "NOT met");
}

void PrintOwnGrowth(const std::vector<SizeFigures>& rows)
{
    PrintOwnGrowth("A pass that finds nothing new", rows.front().size.entries, rows.back().size.entries,
                   rows.front().memory, rows.back().memory);
}

void PrintFirstStarts(const std::vector<FirstStartFigures>& rows)
{
    std::printf("\nA first start (LastTime 0, CheckTime 0), every entry new: memory, KB, from one state, the bare\n");
    std::printf("listing first, then the pass; its prompt answered from a thread of the bench with the button named\n");
    std::printf("                       --------- working set ----------   -------- private bytes ---------       pass's    pass\n");
    std::printf("  entries  answer         before  +listing  +pass beyond     before  +listing  +pass beyond     own heap       s\n");
    for (const FirstStartFigures& row : rows) {
        std::printf("  %7d  %-10s  ", row.entries, row.button);
        PrintMemoryRow(row.memory);
        std::printf("  %6.1f%s%s\n", row.memory.passMs / 1000.0, row.answered ? "" : "  (no prompt came!)",
                    row.recorded ? "" : "  (LastTime did not reach the newest entry!)");
    }
    std::printf("  (Anzeigen hands every entry to the shell, one ShellExecute each; measured after one pass with\n");
    std::printf("  each answer, so that what the first dialog and the first shell launch load is behind)\n");
    PrintMemoryNotes();
    for (const Answer& answer : kAnswers) {
        const FirstStartFigures* smallest = nullptr;
        const FirstStartFigures* largest = nullptr;
        for (const FirstStartFigures& row : rows) {
            if (row.button != answer.button)
                continue;
            if (!smallest)
                smallest = &row;
            largest = &row;
        }
        const std::string what = std::string("A first start answered ") + answer.button;
        PrintOwnGrowth(what.c_str(), smallest->entries, largest->entries, smallest->memory, largest->memory);
    }
}

void PrintCheckpoint(int passes, const ProcessFigures& figures)
{
    std::printf("  %7d  %14lu  %10lu  %7lu\n", passes, figures.workingSetKB, figures.privateKB, figures.handles);
}

void PrintDrift(int fromPasses, int toPasses, const ProcessFigures& from, const ProcessFigures& to)
{
    const long workingSet = Growth(from.workingSetKB, to.workingSetKB);
    const long privateBytes = Growth(from.privateKB, to.privateKB);
    const long handles = Growth(from.handles, to.handles);
    const bool flat = workingSet <= kFlatToleranceKB && privateBytes <= kFlatToleranceKB && handles <= 0;
    std::printf("  passes %5d to %5d: working set %+ld KB, private %+ld KB, handles %+ld: %s\n", fromPasses,
                toPasses, workingSet, privateBytes, handles, flat ? "flat" : "GREW");
}

bool RunLongRun(const std::string& root, const CString& settingsPath)
{
    const int total = kLongRunCheckpoints[std::size(kLongRunCheckpoints) - 1];
    std::printf("\nLong run: %d passes with CheckTime 0 over %d entries, LastTime at the newest entry's stamp\n",
                total, kLongRunEntries);
    CBenchFolder folder(root + "\\LongRun");
    if (!FillFolder(folder, kLongRunEntries))
        return false;
    WatchState state = QuietStateFor(folder, settingsPath);
    std::printf("   passes  working set KB  private KB  handles\n");

    std::vector<ProcessFigures> seen;
    int done = 0;
    const double ms = MillisecondsFor([&] {
        for (const int checkpoint : kLongRunCheckpoints) {
            for (; done < checkpoint; ++done)
                RunWatchPass(state);
            seen.push_back(CurrentProcessFigures());
            PrintCheckpoint(done, seen.back());
        }
    });
    std::printf("  %d passes in %.1f s, %.3f ms each\n", total, ms / 1000.0, ms / total);
    PrintDrift(kLongRunCheckpoints[0], total, seen.front(), seen.back());
    PrintDrift(kLongRunCheckpoints[1], total, seen[1], seen.back());
    return true;
}

void PrintBurst(const BurstFigures& figures)
{
    std::printf("\nBurst: %d new files (*.exe, never offered) written over %.1f s into the watched folder, while the\n",
                figures.files, (figures.lastWrittenMs - figures.firstWrittenMs) / 1000.0);
    std::printf("watch loop runs on it with CheckTime 30 (s from the first file written)\n");
    std::printf("   pass   began   took   waited on\n");
    int afterFirstFile = 0;
    for (std::size_t i = 0; i < figures.passes.size(); ++i) {
        const PassMark& pass = figures.passes[i];
        std::printf("  %5d  %+6.2f  %5.2f   %s\n", static_cast<int>(i + 1), (pass.beganMs - figures.firstWrittenMs) / 1000.0,
                    pass.tookMs / 1000.0, pass.onNotification ? "the notification" : "a plain sleep");
        afterFirstFile += pass.beganMs > figures.firstWrittenMs;
    }
    const PassMark& last = figures.passes.back();
    std::printf("  passes begun after the first file: %d\n", afterFirstFile);
    std::printf("  the last pass began %.2f s after the last file was written; %s\n",
                (last.beganMs - figures.lastWrittenMs) / 1000.0,
                figures.settled ? "its wait on the notification ran out after 30 s: the folder was quiet"
                                : "the loop did NOT settle");
}

// Files stamped ahead of the clock are offered once and remembered until the clock reaches them,
// as many as there is room for: what that memory holds, and what one entry of it costs.
const int kAheadEntries = 12000;

bool MeasureAhead(const std::string& root, const CString& settingsPath)
{
    CBenchFolder folder(root + "\\Voraus", SecondsSince1970() + 24 * 60 * 60);
    if (!FillFolder(folder, kAheadEntries))
        return false;
    WatchState state = StateFor(folder, settingsPath, SecondsSince1970());
    const std::size_t heldBefore = HeapBytesHeld();
    // Files stamped ahead are at rest only once seen unchanged a second apart.
    RunWatchPass(state);
    SleepMilliseconds(1100);
    CPromptAnswer first(IDCANCEL);
    RunWatchPass(state);
    const bool offered = first.Stop();
    const std::size_t held = HeapBytesHeld() - heldBefore;
    CPromptAnswer second(IDCANCEL);
    RunWatchPass(state);
    const bool offeredAgain = second.Stop();
    const std::size_t heldAfterSecond = HeapBytesHeld() - heldBefore;
    std::printf("\nStamped ahead: %d files stamped a day ahead of the clock, CheckTime 0\n", kAheadEntries);
    std::printf("  the pass that sees them at rest: %s; then held %lu B of heap (%lu B for each of the %d it can\n",
                offered ? "one prompt" : "NO prompt", static_cast<unsigned long>(held),
                static_cast<unsigned long>(held / CEntriesDealtWith::kMostRemembered),
                static_cast<int>(CEntriesDealtWith::kMostRemembered));
    std::printf("  remember; the rest wait until the clock reaches them)\n");
    std::printf("  the next pass: %s, %lu B held\n", offeredAgain ? "a prompt (offered AGAIN!)" : "no prompt",
                static_cast<unsigned long>(heldAfterSecond));
    return true;
}

void RunBurstIn(const std::string& root, const CString& settingsPath)
{
    CBenchFolder folder(root + "\\Burst");
    PrintBurst(RunBurst(folder.Path(), settingsPath));
}

// A folder of our own under the given one, or else under %TEMP%, so that nothing of the user's
// is removed with it.
std::string ScratchRoot()
{
    const CommandLineArgs args = GetCommandLineArgs();
    std::string base;
    if (args.count > 1) {
        base = args.values[1];
    } else {
        char temp[MAX_PATH];
        base.assign(temp, GetTempPathA(sizeof temp, temp));
    }
    if (!base.empty() && base.back() == '\\')
        base.pop_back();
    return base + "\\VelkaronBench";
}

} // namespace

class CBenchApp : public CWinApp {
public:
    CBenchApp() : CWinApp(nullptr) {}

    BOOL InitInstance() override
    {
        // Unbuffered, so that the figures show while the long steps run.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        CBenchFolder scratch(ScratchRoot());
        const CString settingsPath = (scratch.Path() + "\\Velkaron.vlk").c_str();
        std::printf("VelkaronBench: scratch folder %s\n", scratch.Path().c_str());

        // The small first start comes before any large listing has raised the peaks.
        std::vector<FirstStartFigures> firstStarts;
        std::vector<SizeFigures> rows;
        if (!MeasureSmallFirstStart(scratch.Path(), settingsPath, firstStarts) ||
            !MeasureSizes(scratch.Path(), settingsPath, rows, firstStarts))
            return FALSE;
        PrintTimes(rows);
        PrintMemory(rows);
        PrintOwnGrowth(rows);
        PrintFirstStarts(firstStarts);
        if (!RunLongRun(scratch.Path(), settingsPath))
            return FALSE;
        RunBurstIn(scratch.Path(), settingsPath);
        return MeasureAhead(scratch.Path(), settingsPath);
    }
};

CBenchApp theApp;
