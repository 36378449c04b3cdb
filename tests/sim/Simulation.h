#pragma once
// Drives the real watch pass through the world of a script, with the oracle judging, and shrinks a
// script that shows a violation to the fewest events that still show it.
#include "Oracle.h"
#include "Script.h"

#include <string>
#include <vector>

struct Outcome {
    std::vector<Violation> violations;
    Figures figures;
};

// The settings file lives in `folder`, a real one on disk, as the program's own does beside it.
Outcome Simulate(const Script& script, const std::string& folder, bool trace = false);

struct ShrinkReport {
    long runs = 0;
    bool stoppedAtTheTimeLimit = false;
};

// Drops events as long as a violation of `kind` still shows, for at most `seconds`: a world of
// thousands of entries can take a quarter of an hour to shrink, and a long run should go on.
Script Shrink(const Script& script, const std::string& kind, const std::string& folder, double seconds,
              ShrinkReport& report);
