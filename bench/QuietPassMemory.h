#pragma once
#include "app/WatchState.h"
#include "bench/PassMemory.h"

#include <vector>

// The memory of a pass that finds nothing new beside that of the bare listing, over folders of
// several sizes, and how much of it grows with the folder.
class CQuietPassMemory {
public:
    // From the state the smaller folder left; its pass is the first, which learns the entries of
    // LastTime's second.
    void MeasureOn(int entries, WatchState& state);
    void Print() const;

private:
    struct Row {
        int entries;
        MemoryFigures memory;
    };

    std::vector<Row> m_rows;
};
