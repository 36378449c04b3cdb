#include <windows.h>

#include "bench/Flood.h"

#include "app/WatchLoop.h"
#include "bench/BenchFolder.h"
#include "bench/HeapCount.h"
#include "bench/PromptAnswer.h"
#include "bench/Stopwatch.h"
#include "bench/WatchSetup.h"
#include "platform/Clock.h"
#include "platform/HeldEntry.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kFaxes = 7;
const int32_t kCheckTime = 30;
// The goal of the arrivals for a pass that the notification wakes.
const double kMedianGoalS = 2;
const double kMostGoalS = 5;

// What the dropping thread is given and gives back.
struct Dropper {
    const char* folder;
    int index;
    DWORD afterMs;
    double droppedMs;
};

// A fax after a wait, under a name that the listing gives after the flood's.
DWORD WINAPI DropFax(void* parameter)
{
    Dropper& dropper = *static_cast<Dropper*>(parameter);
    Sleep(dropper.afterMs);
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%s\\Telefax-%d.pdf", dropper.folder, dropper.index);
    const HANDLE file =
        CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, "%PDF-1.4\n", 9, &written, nullptr);
    CloseHandle(file);
    dropper.droppedMs = NowInMilliseconds();
    return 0;
}

struct FaxFigure {
    double waitedS; // from its drop to its prompt
    bool floodLeft; // the flood was still being worked through when its prompt came
    int passes;     // the passes it took, the one under way when it was dropped included
};

// Passes until the fax's prompt has come, at most for a minute.
FaxFigure DropAndWait(WatchState& state, const std::string& folder, int index)
{
    Dropper dropper{ folder.c_str(), index, 500 + static_cast<DWORD>(index) * 150 % 1000, 0 };
    CPromptAnswer prompt(IDCANCEL);
    const HANDLE thread = CreateThread(nullptr, 0, DropFax, &dropper, 0, nullptr);
    FaxFigure figure{ 0, false, 0 };
    const double start = NowInMilliseconds();
    while (NowInMilliseconds() - start < 60000) {
        RunWatchPass(state);
        ++figure.passes;
        if (prompt.SeenAtMs() != 0 && dropper.droppedMs != 0 && prompt.SeenAtMs() > dropper.droppedMs)
            break;
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    prompt.Stop();
    // No prompt after the drop within the minute counts as the whole minute, so that it fails the goal.
    const bool prompted = dropper.droppedMs != 0 && prompt.SeenAtMs() > dropper.droppedMs;
    figure.waitedS = prompted ? (prompt.SeenAtMs() - dropper.droppedMs) / 1000.0 : 60;
    figure.floodLeft = state.workLeftOver;
    return figure;
}

// What the watch state holds of the flood's entries from one pass to the next: the most over the
// passes, and at the end.
class CRememberedFlood {
public:
    CRememberedFlood() : m_heldBefore(HeapBytesHeld()) {}

    void AfterPass(const WatchState& state)
    {
        m_entries = state.known.Size();
        m_bytes = HeapBytesHeld() - m_heldBefore;
        m_mostEntries = std::max(m_mostEntries, m_entries);
        m_mostBytes = std::max(m_mostBytes, m_bytes);
    }
    void Print() const
    {
        std::printf(
            "  remembered between passes: at most %lu entries in %lu B of heap; at the end %lu entries "
            "in %lu B\n  (the bound: %lu)\n",
            static_cast<unsigned long>(m_mostEntries), static_cast<unsigned long>(m_mostBytes),
            static_cast<unsigned long>(m_entries), static_cast<unsigned long>(m_bytes),
            static_cast<unsigned long>(CEntryKnowledge::kMostRemembered));
    }

private:
    std::size_t m_heldBefore;
    std::size_t m_entries = 0;
    std::size_t m_bytes = 0;
    std::size_t m_mostEntries = 0;
    std::size_t m_mostBytes = 0;
};

double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What a pass through the flood is made of: the bare listing, and the look for a writer that each
// of the entries it judges costs.
void PrintWhereThePassesGo(const std::string& folder, int entries)
{
    std::vector<double> listings;
    for (int i = 0; i < 3; ++i)
        listings.push_back(MillisecondsFor([&] { ListEntries((folder + "\\*").c_str()); }));
    const int looks = 500;
    const CString dir = (folder + "\\").c_str();
    const double lookMs = MillisecondsFor([&] {
        for (int i = 0; i < looks; ++i) {
            FindData entry{};
            std::snprintf(entry.name, sizeof entry.name, "flut%06d.tif", i * 7);
            IsBeingWritten(dir, entry);
        }
    });
    const double listingMs = MedianOf(listings);
    std::printf(
        "  the bare listing of the flood %.0f ms (%.1f us an entry, median of 3); a look for a writer "
        "%.2f ms (%d of them %.0f ms)\n",
        listingMs, listingMs * 1000 / entries, lookMs / looks, looks, lookMs);
}

} // namespace

void MeasureFlood(const std::string& root, const CString& settingsPath)
{
    CBenchFolder folder(root + "\\Flut");
    const int entries = ListEntries((folder.Path() + "\\*").c_str()) - 2;
    CRememberedFlood remembered;
    WatchState state = StateFor(folder.Path(), settingsPath, SecondsSince1970() - 24 * 3600, kCheckTime);
    PrintWhereThePassesGo(folder.Path(), entries);

    std::printf(
        "\nFlood: %d tiny files stamped 5 min before tools/bench began, a watcher with CheckTime 30 and\n",
        entries);
    std::printf("LastTime a day back; faxes dropped into it while it is worked through, each prompt answered "
                "Ignorieren\n");
    // Files not yet seen at rest get a second look before the prompt.
    int passes = 0;
    double firstMs = 0;
    {
        CPromptAnswer prompt(IDCANCEL);
        const double start = NowInMilliseconds();
        while (prompt.SeenAtMs() == 0 && passes < 10) {
            RunWatchPass(state);
            remembered.AfterPass(state);
            ++passes;
        }
        prompt.Stop();
        firstMs = prompt.SeenAtMs() - start;
    }
    std::printf("  the flood's prompt after %.2f s, in pass %d; %s\n", firstMs / 1000.0, passes,
                state.workLeftOver ? "it left the rest to the next passes" : "it judged the whole flood");

    std::vector<double> passMs;
    for (int i = 0; i < 3 && state.workLeftOver; ++i, ++passes)
        passMs.push_back(MillisecondsFor([&] { RunWatchPass(state); }));
    if (!passMs.empty())
        std::printf(
            "  a pass through the flood, its second's wait for a change included: median of %d %.2f s\n",
            static_cast<int>(passMs.size()), MedianOf(passMs) / 1000.0);

    std::vector<double> waited;
    for (int i = 1; i <= kFaxes; ++i) {
        const FaxFigure fax = DropAndWait(state, folder.Path(), i);
        remembered.AfterPass(state);
        passes += fax.passes;
        waited.push_back(fax.waitedS);
        std::printf("  fax %d: %s %.2f s after it was dropped, %d passes; the flood %s\n", i,
                    fax.waitedS < 60 ? "prompt" : "NO PROMPT within", fax.waitedS, fax.passes,
                    fax.floodLeft ? "still being worked through" : "worked through already");
    }
    const double median = MedianOf(waited);
    const double most = *std::max_element(waited.begin(), waited.end());
    std::printf("  faxes: median %.2f s, maximum %.2f s; goal for the woken pass: median <= %.0f s, "
                "maximum <= %.0f s: %s\n",
                median, most, kMedianGoalS, kMostGoalS,
                median <= kMedianGoalS && most <= kMostGoalS ? "met" : "NOT met");

    CPromptAnswer unexpected(IDCANCEL);
    const double start = NowInMilliseconds();
    while (state.workLeftOver && NowInMilliseconds() - start < 30 * 60 * 1000) {
        RunWatchPass(state);
        remembered.AfterPass(state);
        ++passes;
    }
    const double workedThroughS = (NowInMilliseconds() - start) / 1000.0;
    // LastTime has reached the flood's second: what is kept of it now stays until a newer entry.
    RunWatchPass(state);
    remembered.AfterPass(state);
    const bool prompted = unexpected.Stop();
    std::printf("  the flood worked through after %d passes, %.0f s after the last fax; one pass more; %s; "
                "LastTime %s\n",
                passes, workedThroughS, prompted ? "ANOTHER PROMPT CAME" : "no further prompt",
                state.workLeftOver ? "NOT past the flood" : "past the flood");
    remembered.Print();
}
