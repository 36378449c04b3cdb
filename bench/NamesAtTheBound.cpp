#include "bench/NamesAtTheBound.h"

#include "app/EntryKnowledge.h"
#include "bench/HeapCount.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kNames = 12000;

// Names as a fax server gives them, each moved into the folder.
std::vector<NotifiedName> MovedIn(int count)
{
    std::vector<NotifiedName> names;
    for (int i = 0; i < count; ++i) {
        wchar_t name[32];
        std::swprintf(name, 32, L"Fax-%06d-Eingang.tif", i);
        names.push_back({ NotifiedName::Added, name });
    }
    return names;
}

} // namespace

void MeasureNamesAtTheBound()
{
    const std::vector<NotifiedName> names = MovedIn(kNames);
    const std::size_t heldBefore = HeapBytesHeld();
    CEntryKnowledge known;
    known.TakeNames(names, 0);
    const std::size_t held = HeapBytesHeld() - heldBefore;
    const std::size_t kept = known.Size();
    known.BeginListing();
    known.EndListing();
    const std::size_t heldAfter = HeapBytesHeld() - heldBefore;
    std::printf("\nNames at the bound: %d files named as moved in (names of 21 characters)\n", kNames);
    std::printf("  %lu kept, %lu B of heap (%lu B each); after a listing without them: %lu kept, %lu B\n",
                static_cast<unsigned long>(kept), static_cast<unsigned long>(held),
                static_cast<unsigned long>(kept ? held / kept : 0), static_cast<unsigned long>(known.Size()),
                static_cast<unsigned long>(heldAfter));
}

void MeasureLeftOverAtTheBound()
{
    const int entries = static_cast<int>(CEntryKnowledge::kMostRemembered);
    const std::size_t heldBefore = HeapBytesHeld();
    CEntryKnowledge known;
    known.BeginListing();
    for (int i = 0; i < entries; ++i) {
        FindData entry{};
        std::snprintf(entry.name, sizeof entry.name, "Fax-%06d-Eingang.tif", i);
        known.LeaveToNextPass(entry, 1700000000 + i / 20);
    }
    known.EndListing();
    known.CoverWhatWasLeftOver(false);
    const std::size_t held = HeapBytesHeld() - heldBefore;
    const std::size_t kept = known.Size();
    std::printf("\nLeft over at the bound: %d entries of a flood left to later passes and covered by its "
                "answer (names of 21 characters)\n",
                entries);
    std::printf("  %lu kept by name, %lu B of heap (%lu B each)%s\n", static_cast<unsigned long>(kept),
                static_cast<unsigned long>(held), static_cast<unsigned long>(kept ? held / kept : 0),
                kept < static_cast<std::size_t>(entries) ? "; the rest covered by span" : "");
}
