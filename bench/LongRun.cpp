#include "bench/LongRun.h"

#include "app/WatchLoop.h"
#include "bench/BenchFolder.h"
#include "bench/ProcessFigures.h"
#include "bench/Stopwatch.h"
#include "bench/WatchSetup.h"

#include <cstdio>
#include <iterator>
#include <vector>

namespace {

const int kEntries = 1000;
// The second is the baseline once first-use costs are behind.
const int kCheckpoints[] = { 0, 1000, 2500, 5000, 7500, 10000 };
const int kPasses = kCheckpoints[std::size(kCheckpoints) - 1];
const long kFlatToleranceKB = 64;

void PrintCheckpoint(int passes, const ProcessFigures& figures)
{
    std::printf("  %7d  %14lu  %10lu  %7lu\n", passes, figures.workingSetKB, figures.privateKB,
                figures.handles);
}

void PrintDrift(int fromPasses, const ProcessFigures& from, const ProcessFigures& to)
{
    const long workingSet = Growth(from.workingSetKB, to.workingSetKB);
    const long privateBytes = Growth(from.privateKB, to.privateKB);
    const long handles = Growth(from.handles, to.handles);
    const bool flat = workingSet <= kFlatToleranceKB && privateBytes <= kFlatToleranceKB && handles <= 0;
    std::printf("  passes %5d to %5d: working set %+ld KB, private %+ld KB, handles %+ld: %s\n", fromPasses,
                kPasses, workingSet, privateBytes, handles, flat ? "flat" : "GREW");
}

} // namespace

bool MeasureLongRun(const std::string& root, const CString& settingsPath)
{
    std::printf("\nLong run: %d passes with CheckTime 0 over %d entries, "
                "LastTime at the newest entry's stamp\n",
                kPasses, kEntries);
    CBenchFolder folder(root + "\\LongRun");
    if (!FillFolder(folder, kEntries))
        return false;
    WatchState state = QuietStateFor(folder, settingsPath);
    std::printf("   passes  working set KB  private KB  handles\n");

    std::vector<ProcessFigures> seen;
    int done = 0;
    const double ms = MillisecondsFor([&] {
        for (const int checkpoint : kCheckpoints) {
            for (; done < checkpoint; ++done)
                RunWatchPass(state);
            seen.push_back(CurrentProcessFigures());
            PrintCheckpoint(done, seen.back());
        }
    });
    std::printf("  %d passes in %.1f s, %.3f ms each\n", kPasses, ms / 1000.0, ms / kPasses);
    PrintDrift(kCheckpoints[0], seen.front(), seen.back());
    PrintDrift(kCheckpoints[1], seen[1], seen.back());
    return true;
}
