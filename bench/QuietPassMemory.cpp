#include "bench/QuietPassMemory.h"

#include <cstdio>

void CQuietPassMemory::MeasureOn(int entries, WatchState& state)
{
    Row row{};
    row.entries = entries;
    MeasureMemory(state, row.memory);
    m_rows.push_back(row);
}

void CQuietPassMemory::Print() const
{
    std::printf("\nMemory, KB: from one state, the bare listing first, "
                "then a pass (the first, which learns\n");
    std::printf("the entries of LastTime's second)\n");
    PrintMemoryHeading("  entries  ", "", "");
    for (const Row& row : m_rows) {
        std::printf("  %7d  ", row.entries);
        PrintMemoryRow(row.memory);
        std::printf("\n");
    }
    PrintMemoryNotes();
    PrintOwnGrowth("A pass that finds nothing new", m_rows.front().entries, m_rows.back().entries,
                   m_rows.front().memory, m_rows.back().memory);
}
