#pragma once
#include "app/WatchState.h"
#include "bench/BenchFolder.h"

#include <vector>

// The time of a pass that finds nothing new against that of the bare listing it is built on, over
// folders of several sizes.
class CQuietPassTimes {
public:
    // Runs both in turn from the state, which is to be warmed up by a pass that learned the entries
    // of LastTime's second.
    void MeasureOn(const CBenchFolder& folder, WatchState& state, int repetitions);
    void Print() const;

private:
    // Of several repetitions: the median shows the usual, the minimum the least that other load on
    // the machine left in.
    struct Timing {
        double medianMs;
        double minimumMs;
    };
    struct Row {
        int entries;
        int repetitions;
        int listed;
        bool quiet; // the passes found nothing new, as the bench means them to
        Timing listing;
        Timing pass;
    };

    static Timing TimingOf(std::vector<double> milliseconds);
    bool MetGoal() const;

    std::vector<Row> m_rows;
};
