#pragma once
#include "platform/afx/CString.h"

#include <string>
#include <vector>

// One pass of the watch loop: when it began, how long it took with its wait, and whether it
// waited on the folder's change notification or slept instead.
struct PassMark {
    double beganMs;
    double tookMs;
    bool onNotification;
};

// When the burst's files were written, and the passes the watch loop made meanwhile and after.
struct BurstFigures {
    int files; // written
    double firstWrittenMs;
    double lastWrittenMs;
    std::vector<PassMark> passes;
    bool settled; // the last pass's wait on the notification ran out: the folder was quiet
};

// Runs the watch loop on the real platform, CheckTime 30, over an empty folder while a thread of
// its own writes files into it, one every few milliseconds, then until the folder has been quiet
// for a whole wait. The files are programs, which are never offered, so no prompt stops the loop.
BurstFigures RunBurst(const std::string& folder, const CString& settingsPath);
