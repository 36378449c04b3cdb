#include <windows.h>

#include "bench/StampedAhead.h"

#include "app/WatchLoop.h"
#include "bench/BenchFolder.h"
#include "bench/HeapCount.h"
#include "bench/PromptAnswer.h"
#include "bench/WatchSetup.h"
#include "platform/Clock.h"
#include "platform/System.h"

#include <cstdio>

namespace {

const int kEntries = 12000;

} // namespace

bool MeasureStampedAhead(const std::string& root, const CString& settingsPath)
{
    CBenchFolder folder(root + "\\Voraus", SecondsSince1970() + 24 * 60 * 60);
    if (!FillFolder(folder, kEntries))
        return false;
    WatchState state = StateFor(folder.Path(), settingsPath, SecondsSince1970(), 0);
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
    std::printf("\nStamped ahead: %d files stamped a day ahead of the clock, CheckTime 0\n", kEntries);
    std::printf("  the pass that sees them at rest: %s; then held %lu B of heap "
                "(%lu B for each of the %d it can\n",
                offered ? "one prompt" : "NO prompt", static_cast<unsigned long>(held),
                static_cast<unsigned long>(held / CEntryKnowledge::kMostRemembered),
                static_cast<int>(CEntryKnowledge::kMostRemembered));
    std::printf("  remember; the rest wait until the clock reaches them)\n");
    std::printf("  the next pass: %s, %lu B held\n", offeredAgain ? "a prompt (offered AGAIN!)" : "no prompt",
                static_cast<unsigned long>(heldAfterSecond));
    return true;
}
