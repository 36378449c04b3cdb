#include "StandIns.h"

#include "platform/FolderChanges.h"

#include <string>

// One notification at a time is all the program keeps, so the stand-in's handle is a count.
namespace {
intptr_t s_nextHandle = 1;

void Log(const std::string& line) { StandIns().changeLog.push_back(line); }
}

CFolderChanges CFolderChanges::Watch(const char* folder)
{
    HostStandIns& standIns = StandIns();
    Log(std::string("watch ") + folder + (standIns.watchable ? "" : ": cannot"));
    if (!standIns.watchable)
        return CFolderChanges();
    // What changed before it was set up, it does not see.
    while (!standIns.changes.empty() &&
           static_cast<int32_t>(standIns.changes.front().atTick - standIns.ticks) <= 0)
        standIns.changes.pop_front();
    ++standIns.openWatches;
    return CFolderChanges(s_nextHandle++);
}

// A change that came while nothing waited ends the wait at once; otherwise the wait lasts until
// the next change or its time is up.
CFolderChanges::WaitResult CFolderChanges::WaitForChange(DWORD milliseconds)
{
    HostStandIns& standIns = StandIns();
    const std::string wait = "wait " + std::to_string(milliseconds) + ": ";
    if (standIns.changes.empty() || static_cast<int32_t>(standIns.changes.front().atTick - standIns.ticks) >
                                        static_cast<int64_t>(milliseconds)) {
        standIns.ticks += milliseconds;
        Log(wait + "timed out");
        return TimedOut;
    }
    const HostStandIns::Change change = standIns.changes.front();
    if (static_cast<int32_t>(change.atTick - standIns.ticks) > 0)
        standIns.ticks = change.atTick;
    while (!standIns.changes.empty() &&
           static_cast<int32_t>(standIns.changes.front().atTick - standIns.ticks) <= 0)
        standIns.changes.pop_front();
    Log(wait + (change.failsTheWait ? "failed" : "changed"));
    return change.failsTheWait ? Failed : Changed;
}

bool CFolderChanges::Rearm()
{
    Log("rearm");
    return true;
}

void CFolderChanges::End(intptr_t)
{
    --StandIns().openWatches;
    Log("close");
}
