#include <windows.h>

#include "bench/OneSecond.h"

#include "app/WatchLoop.h"
#include "bench/BenchFolder.h"
#include "bench/HeapCount.h"
#include "bench/PromptAnswer.h"
#include "bench/WatchSetup.h"
#include "platform/FolderListing.h"

#include <climits>
#include <cstdint>
#include <cstdio>

namespace {

const int kPasses = 3;

// The second the files are stamped in, as the listing gives it.
int64_t SecondOf(const std::string& folder)
{
    FindData entry{};
    CFindHandle listing = FindFirstEntry((folder + "\\*").c_str(), entry);
    if (listing.IsOpen()) {
        do
            if (entry.name[0] != '.')
                return entry.time_write;
        while (listing.FindNext(entry));
    }
    return INT64_MIN;
}

} // namespace

void MeasureOneSecond(const std::string& root, const CString& settingsPath)
{
    CBenchFolder folder(root + "\\Sekunde");
    const int entries = ListEntries((folder.Path() + "\\*").c_str()) - 2;
    const int64_t second = SecondOf(folder.Path());
    const std::size_t heldBefore = HeapBytesHeld();
    WatchState state = StateFor(folder.Path(), settingsPath, 0, 0);
    std::printf(
        "\nOne second: %d files stamped in one second two days back, LastTime before them, CheckTime 0, "
        "each prompt\nanswered Ignorieren\n",
        entries);
    for (int pass = 1; pass <= kPasses; ++pass) {
        CPromptAnswer prompt(IDCANCEL);
        RunWatchPass(state);
        const bool prompted = prompt.Stop();
        std::printf("  pass %d: %s; LastTime %s their second; then %lu entries remembered in %lu B of heap "
                    "(the bound: %lu)\n",
                    pass, prompted ? "a prompt" : "no prompt",
                    state.settings.LastTime == second ? "at" : "NOT at",
                    static_cast<unsigned long>(state.known.Size()),
                    static_cast<unsigned long>(HeapBytesHeld() - heldBefore),
                    static_cast<unsigned long>(CEntryKnowledge::kMostRemembered));
    }
}
