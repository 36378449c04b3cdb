#include "bench/QuietPassTimes.h"

#include "app/WatchLoop.h"
#include "bench/Stopwatch.h"
#include "bench/WatchSetup.h"

#include <algorithm>
#include <cstdio>

namespace {

const double kRatioGoal = 1.05;

} // namespace

// Interleaved and taking turns at going first, so that drift and caches weigh on both alike.
void CQuietPassTimes::MeasureOn(const CBenchFolder& folder, WatchState& state, int repetitions)
{
    int listed = 0;
    std::vector<double> listing, pass;
    const auto timeListing = [&] {
        listing.push_back(MillisecondsFor([&] { listed = ListEntries(state.searchPattern); }));
    };
    for (int i = 0; i < repetitions; ++i) {
        if (i % 2 == 0)
            timeListing();
        pass.push_back(MillisecondsFor([&] { RunWatchPass(state); }));
        if (i % 2 == 1)
            timeListing();
    }
    const bool quiet = state.settings.LastTime == folder.NewestStamp();
    m_rows.push_back({ folder.Count(), repetitions, listed, quiet, TimingOf(listing), TimingOf(pass) });
}

void CQuietPassTimes::Print() const
{
    std::printf("\nOne pass that finds nothing new vs. the bare listing, ms "
                "(interleaved, after a warm-up),\n");
    std::printf("LastTime at the newest entry's stamp and the entries of that second known, "
                "as between faxes\n");
    std::printf("                  ----------- median -----------   ---------- minimum -----------\n");
    std::printf("  entries  runs     listing       pass  pass/list     listing       pass  pass/list"
                "   listed\n");
    for (const Row& row : m_rows) {
        std::printf("  %7d  %4d   %9.3f  %9.3f  %9.2f   %9.3f  %9.3f  %9.2f  %7d%s\n", row.entries,
                    row.repetitions, row.listing.medianMs, row.pass.medianMs,
                    row.pass.medianMs / row.listing.medianMs, row.listing.minimumMs, row.pass.minimumMs,
                    row.pass.minimumMs / row.listing.minimumMs, row.listed,
                    row.quiet ? "" : "  (the pass found new entries!)");
    }
    std::printf("  goal pass/list <= %.2f, median and minimum: %s\n", kRatioGoal,
                MetGoal() ? "met" : "NOT met");
}

CQuietPassTimes::Timing CQuietPassTimes::TimingOf(std::vector<double> milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    return { milliseconds[milliseconds.size() / 2], milliseconds.front() };
}

bool CQuietPassTimes::MetGoal() const
{
    for (const Row& row : m_rows) {
        if (row.pass.medianMs > kRatioGoal * row.listing.medianMs ||
            row.pass.minimumMs > kRatioGoal * row.listing.minimumMs)
            return false;
    }
    return true;
}
