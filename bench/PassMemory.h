#pragma once
#include "app/WatchState.h"
#include "bench/MemoryPeak.h"

// From one state, the bare listing first and then a pass.
struct MemoryFigures {
    int listed;
    MemoryPeak before; // the figures of the moment before the listing
    MemoryPeak listing;
    MemoryPeak pass;
    long ownHeapBytes; // the most the pass held through operator new beyond what was held before
    double passMs;
};

// Whatever the pass's peak adds beyond the listing's is the program's own. Peaks also move with
// what the listing frees and takes again, so the heap the pass holds is counted as well.
void MeasureMemory(WatchState& state, MemoryFigures& figures);

// A table of memory figures: the names of the columns a row has before them (as wide as those
// columns), and of those it has after them, over and under the line.
void PrintMemoryHeading(const char* namesBefore, const char* overAfter, const char* namesAfter);
void PrintMemoryRow(const MemoryFigures& row);
void PrintMemoryNotes();

// How much more the pass took of its own over the larger folder than over the smaller, against the
// bar that it must stay under.
void PrintOwnGrowth(const char* what, int fromEntries, int toEntries, const MemoryFigures& smallest,
                    const MemoryFigures& largest);
