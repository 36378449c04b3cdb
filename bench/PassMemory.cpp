#include "bench/PassMemory.h"

#include "app/WatchLoop.h"
#include "bench/HeapCount.h"
#include "bench/ProcessFigures.h"
#include "bench/Stopwatch.h"
#include "bench/WatchSetup.h"

#include <cstdio>
#include <cstring>

namespace {

const long kOwnGrowthBarKB = 256;

long PeakBeyondListingKB(const MemoryFigures& row)
{
    return Growth(row.listing.workingSetKB, row.pass.workingSetKB);
}

} // namespace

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

void PrintMemoryHeading(const char* namesBefore, const char* overAfter, const char* namesAfter)
{
    std::printf("%*s--------- working set ----------   -------- private bytes ---------       pass's%s\n",
                static_cast<int>(std::strlen(namesBefore)), "", overAfter);
    std::printf("%s   before  +listing  +pass beyond     before  +listing  +pass beyond     own heap%s\n",
                namesBefore, namesAfter);
}

void PrintMemoryRow(const MemoryFigures& row)
{
    std::printf("%9lu  %+8ld  %+12ld  %9lu  %+8ld  %+12ld  %9ld B", row.before.workingSetKB,
                Growth(row.before.workingSetKB, row.listing.workingSetKB),
                Growth(row.listing.workingSetKB, row.pass.workingSetKB), row.before.privateKB,
                Growth(row.before.privateKB, row.listing.privateKB),
                Growth(row.listing.privateKB, row.pass.privateKB), row.ownHeapBytes);
}

void PrintMemoryNotes()
{
    std::printf("  (before: the figure of the moment; +listing: the listing's peak above it; "
                "+pass beyond: the\n");
    std::printf("  pass's peak above the listing's; peaks sampled every millisecond from a thread)\n");
    std::printf("  (own heap: the most the pass held through operator new, in bytes)\n");
}

void PrintOwnGrowth(const char* what, int fromEntries, int toEntries, const MemoryFigures& smallest,
                    const MemoryFigures& largest)
{
    const long listingGrowth = Growth(smallest.listing.workingSetKB, largest.listing.workingSetKB);
    const long peakGrowth = PeakBeyondListingKB(largest) - PeakBeyondListingKB(smallest);
    const long heapGrowth = largest.ownHeapBytes - smallest.ownHeapBytes;
    const bool met = peakGrowth < kOwnGrowthBarKB && heapGrowth < kOwnGrowthBarKB * 1024;
    std::printf("\n%s, from %d to %d entries (bar for the pass's own growth: under %ld KB)\n", what,
                fromEntries, toEntries, kOwnGrowthBarKB);
    std::printf("  peak working set of the bare listing     %+9ld KB\n", listingGrowth);
    std::printf("  the pass's peak beyond the listing's     %+9ld KB\n", peakGrowth);
    std::printf("  the pass's own heap                      %+9ld B\n", heapGrowth);
    std::printf("  %s\n", met ? "met" : "NOT met");
}
