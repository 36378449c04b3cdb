/*
 * Times how long a first start takes to raise its prompt and sets that against a bare listing of
 * the same folder. The dialog's own time is measured separately and taken off both in the printed
 * table and in the goal check, so MeasurePromptAlone has to run before those. Each MeasureOn adds
 * one row of medians, which Print and MetGoal then read.
 */
#include <windows.h>

#include "bench/FirstStartTimes.h"

#include "app/WatchLoop.h"
#include "bench/PromptAnswer.h"
#include "bench/Stopwatch.h"
#include "bench/WatchSetup.h"
#include "ui/FaxPromptDlg.h"

#include <algorithm>
#include <cstdio>

namespace {

const double kRatioGoal = 2.0;

// Sorts its own copy and needs at least one value; of 4 it gives index 2, the upper middle one.
double MedianOf(std::vector<double> milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    return milliseconds[milliseconds.size() / 2];
}

} // namespace

void CFirstStartTimes::MeasurePromptAlone(int repetitions)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        CPromptAnswer prompt(IDCANCEL);
        const double start = NowInMilliseconds();
        CFaxPromptDlg dialog(nullptr);
        dialog.DoModal();
        // A run whose prompt was not seen has no end time and is left out.
        if (prompt.Stop())
            times.push_back(prompt.SeenAtMs() - start);
    }
    m_promptAloneMs = times.empty() ? 0 : MedianOf(times);
}

// From a state as a folder-mode start sets it up to the prompt that its first pass raises, which
// is answered "Ignorieren".
double CFirstStartTimes::ToPromptMs(const CBenchFolder& folder, bool& prompted) const
{
    // Made anew for each run, since a pass records the newest stamp it met.
    WatchState state = StateFor(folder.Path(), m_settingsPath, 0, 0);
    CPromptAnswer prompt(IDCANCEL);
    const double start = NowInMilliseconds();
    RunWatchPass(state);
    const bool answered = prompt.Stop();
    // One missed prompt marks the whole row, whose median then includes a 0.
    prompted = prompted && answered;
    return answered ? prompt.SeenAtMs() - start : 0;
}

// Interleaved and taking turns at going first, so that drift and caches weigh on both alike.
void CFirstStartTimes::MeasureOn(const CBenchFolder& folder, int repetitions)
{
    const CString pattern = (folder.Path() + "\\*").c_str();
    std::vector<double> listing, toPrompt;
    bool prompted = true;
    for (int i = 0; i < repetitions; ++i) {
        if (i % 2 == 0)
            listing.push_back(MillisecondsFor([&] { ListEntries(pattern); }));
        toPrompt.push_back(ToPromptMs(folder, prompted));
        if (i % 2 == 1)
            listing.push_back(MillisecondsFor([&] { ListEntries(pattern); }));
    }
    m_rows.push_back({ folder.Count(), repetitions, prompted, MedianOf(listing), MedianOf(toPrompt) });
}

void CFirstStartTimes::Print() const
{
    std::printf(
        "\nA first start up to its prompt vs. the bare listing, ms, medians (interleaved): LastTime 0,\n");
    std::printf("every entry new, made long ago; the dialog alone takes %.1f ms to be seen, taken off "
                "as 'pass'\n",
                m_promptAloneMs);
    std::printf("  entries  runs     listing  to prompt       pass  pass/list\n");
    for (const Row& row : m_rows) {
        // With 30 ms for the dialog, 90 to the prompt and 40 for the listing, the pass is 60 and
        // the ratio 1.5.
        const double passMs = row.toPromptMs - m_promptAloneMs;
        std::printf("  %7d  %4d   %9.1f  %9.1f  %9.1f  %9.2f%s\n", row.entries, row.repetitions,
                    row.listingMs, row.toPromptMs, passMs, passMs / row.listingMs,
                    row.prompted ? "" : "  (no prompt came!)");
    }
    std::printf("  goal pass/list <= %.1f: %s\n", kRatioGoal, MetGoal() ? "met" : "NOT met");
}

bool CFirstStartTimes::MetGoal() const
{
    return std::all_of(m_rows.begin(), m_rows.end(), [&](const Row& row) {
        // A row with a missed prompt fails, however low its median.
        return row.prompted && row.toPromptMs - m_promptAloneMs <= kRatioGoal * row.listingMs;
    });
}
