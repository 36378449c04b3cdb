// Measures a watch pass that finds nothing new against the bare listing it is built on, at three
// folder sizes, then watches memory and handles over a long run of passes.
#include <windows.h>

#include "app/WatchLoop.h"
#include "bench/BenchFolder.h"
#include "bench/HeapCount.h"
#include "bench/ProcessFigures.h"
#include "platform/CWinApp.h"
#include "platform/FolderListing.h"
#include "platform/System.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Small folders are cheap to list, so they get more repetitions against the noise of other load.
struct FolderSize {
    int entries;
    int repetitions;
};
const FolderSize kSizes[] = { { 1000, 51 }, { 10000, 21 }, { 100000, 9 } };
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

struct SizeFigures {
    FolderSize size;
    int listed;
    bool quiet; // the pass found nothing new, as the bench means it to
    ProcessFigures before;
    ProcessFigures afterListing;
    ProcessFigures afterPass;
    long ownHeapBytes; // the most the pass held through operator new beyond what was held before
    Timing listing;
    Timing pass;
};

double NowInMilliseconds()
{
    static const double ticksPerMillisecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return frequency.QuadPart / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart / ticksPerMillisecond;
}

template <typename Work>
double MillisecondsFor(Work work)
{
    const double start = NowInMilliseconds();
    work();
    return NowInMilliseconds() - start;
}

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

WatchState QuietStateFor(const CBenchFolder& folder, const CString& settingsPath)
{
    WatchState state;
    state.settings.Dir = (folder.Path() + "\\").c_str();
    state.settings.LastTime = folder.StampAfterNewest();
    state.settings.CheckTime = 0;
    state.settingsPath = settingsPath;
    state.searchPattern = state.settings.Dir + "*";
    state.newestTime = state.settings.LastTime;
    return state;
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

// From one state, the listing first and then the pass: whatever the pass's peak adds beyond the
// listing's is the program's own. Peaks also move with what the listing frees and takes again,
// so the heap the pass holds is counted as well.
void MeasureMemory(WatchState& state, SizeFigures& figures)
{
    figures.before = CurrentProcessFigures();
    figures.listed = ListEntries(state.searchPattern);
    figures.afterListing = CurrentProcessFigures();
    const std::size_t heldBefore = HeapBytesHeld();
    StartHeapPeak();
    RunWatchPass(state);
    figures.ownHeapBytes = static_cast<long>(HeapPeakBytes() - heldBefore);
    figures.afterPass = CurrentProcessFigures();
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

// The memory measurement comes first, from the state the smaller folder left, and is the timing's
// warm-up. Each folder is gone before the next is filled.
bool MeasureSizes(const std::string& root, const CString& settingsPath, std::vector<SizeFigures>& rows)
{
    for (const FolderSize& size : kSizes) {
        CBenchFolder folder(root + "\\" + FolderNameFor(size.entries));
        if (!FillFolder(folder, size.entries))
            return false;
        WatchState state = QuietStateFor(folder, settingsPath);
        SizeFigures figures{};
        figures.size = size;
        MeasureMemory(state, figures);
        figures.quiet = state.settings.LastTime == folder.StampAfterNewest();
        MeasureTimes(state, figures);
        rows.push_back(figures);
    }
    return true;
}

void PrintTimes(const std::vector<SizeFigures>& rows)
{
    std::printf("\nOne pass that finds nothing new vs. the bare listing, ms (interleaved, after a warm-up)\n");
    std::printf("                  ----------- median -----------   ---------- minimum -----------\n");
    std::printf("  entries  runs     listing       pass  pass/list     listing       pass  pass/list   listed\n");
    for (const SizeFigures& row : rows) {
        std::printf("  %7d  %4d   %9.3f  %9.3f  %9.2f   %9.3f  %9.3f  %9.2f  %7d%s\n", row.size.entries,
                    row.size.repetitions, row.listing.medianMs, row.pass.medianMs,
                    row.pass.medianMs / row.listing.medianMs, row.listing.minimumMs, row.pass.minimumMs,
                    row.pass.minimumMs / row.listing.minimumMs, row.listed,
                    row.quiet ? "" : "  (the pass found new entries!)");
    }
}

void PrintMemory(const std::vector<SizeFigures>& rows)
{
    std::printf("\nMemory, KB: from one state, the bare listing first, then a pass\n");
    std::printf("           ------- peak working set -------   ------ peak pagefile usage ------     pass's\n");
    std::printf("  entries     before  +listing  +pass beyond     before  +listing  +pass beyond   own heap\n");
    for (const SizeFigures& row : rows) {
        std::printf("  %7d  %9lu  %+8ld  %+12ld  %9lu  %+8ld  %+12ld  %7ld B\n", row.size.entries,
                    row.before.peakWorkingSetKB,
                    Growth(row.before.peakWorkingSetKB, row.afterListing.peakWorkingSetKB),
                    Growth(row.afterListing.peakWorkingSetKB, row.afterPass.peakWorkingSetKB),
                    row.before.peakPagefileKB,
                    Growth(row.before.peakPagefileKB, row.afterListing.peakPagefileKB),
                    Growth(row.afterListing.peakPagefileKB, row.afterPass.peakPagefileKB), row.ownHeapBytes);
    }
    std::printf("  (own heap: the most the pass held through operator new, in bytes)\n");
    if (RunsUnderWine())
        std::printf("  (Wine gives the pagefile usage of the moment as its peak)\n");
}

long PeakBeyondListingKB(const SizeFigures& row)
{
    return Growth(row.afterListing.peakWorkingSetKB, row.afterPass.peakWorkingSetKB);
}

void PrintOwnGrowth(const std::vector<SizeFigures>& rows)
{
    const SizeFigures& smallest = rows.front();
    const SizeFigures& largest = rows.back();
    const long listingGrowth = Growth(smallest.afterListing.peakWorkingSetKB, largest.afterListing.peakWorkingSetKB);
    const long peakGrowth = PeakBeyondListingKB(largest) - PeakBeyondListingKB(smallest);
    const long heapGrowth = largest.ownHeapBytes - smallest.ownHeapBytes;
    const bool met = peakGrowth < kOwnGrowthBarKB && heapGrowth < kOwnGrowthBarKB * 1024;
    std::printf("\nFrom %d to %d entries (bar for the pass's own growth: under %ld KB)\n", smallest.size.entries,
                largest.size.entries, kOwnGrowthBarKB);
    std::printf("  peak working set after the bare listing  %+9ld KB\n", listingGrowth);
    std::printf("  the pass's peak beyond the listing's     %+9ld KB\n", peakGrowth);
    std::printf("  the pass's own heap                      %+9ld B\n", heapGrowth);
    std::printf("  %s\n", met ? "met" : "NOT met");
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
    std::printf("\nLong run: %d passes with CheckTime 0 over %d entries\n", total, kLongRunEntries);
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

        std::vector<SizeFigures> rows;
        if (!MeasureSizes(scratch.Path(), settingsPath, rows))
            return FALSE;
        PrintTimes(rows);
        PrintMemory(rows);
        PrintOwnGrowth(rows);
        return RunLongRun(scratch.Path(), settingsPath);
    }
};

CBenchApp theApp;
