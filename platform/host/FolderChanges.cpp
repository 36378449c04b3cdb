#include "StandIns.h"

#include "platform/Clock.h"
#include "platform/FolderChanges.h"

#include <string>

namespace {
void Log(const std::string& line) { StandIns().changeLog.push_back(line); }

bool HasCome(const HostStandIns::Change& change)
{
    return static_cast<int32_t>(change.atTick - StandIns().ticks) <= 0;
}

void Keep(const HostStandIns::Change& change, std::vector<NotifiedName>& names)
{
    for (NotifiedName name : change.names) {
        name.seenAt = SecondsSince1970();
        names.push_back(std::move(name));
    }
}
}

// One notification at a time is all the program keeps; it is counted, and logs its end.
struct CFolderChanges::Watching {
    ~Watching()
    {
        --StandIns().openWatches;
        Log("close");
    }
};

CFolderChanges::CFolderChanges() = default;
CFolderChanges::CFolderChanges(CFolderChanges&& other) noexcept = default;
CFolderChanges& CFolderChanges::operator=(CFolderChanges&& other) noexcept = default;
CFolderChanges::~CFolderChanges() = default;

CFolderChanges CFolderChanges::Watch(const char* folder)
{
    HostStandIns& standIns = StandIns();
    Log(std::string("watch ") + folder + (standIns.watchable ? "" : ": cannot"));
    if (!standIns.watchable)
        return CFolderChanges();
    // What changed before it was set up, it does not see.
    while (!standIns.changes.empty() && HasCome(standIns.changes.front()))
        standIns.changes.pop_front();
    ++standIns.openWatches;
    CFolderChanges changes;
    changes.m_watching = std::make_unique<Watching>();
    return changes;
}

intptr_t CFolderChanges::WaitHandle() const { return 1; }

// A change that came while nothing waited ends the wait at once; otherwise the wait lasts until
// the next change or its time is up. The names of the changes it saw are kept.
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
    if (!HasCome(change))
        standIns.ticks = change.atTick;
    while (!standIns.changes.empty() && HasCome(standIns.changes.front())) {
        Keep(standIns.changes.front(), m_names);
        standIns.changes.pop_front();
    }
    Log(wait + (change.failsTheWait ? "failed" : "changed"));
    return change.failsTheWait ? Failed : Changed;
}

bool CFolderChanges::HasChanged() const
{
    const std::deque<HostStandIns::Change>& changes = StandIns().changes;
    return IsOpen() && !changes.empty() && HasCome(changes.front());
}

bool CFolderChanges::Rearm()
{
    Log("rearm");
    return true;
}

// The names of changes that came since the last wait are still taken; the changes themselves
// stay for the next notification to skip.
void CFolderChanges::Close()
{
    if (!m_watching)
        return;
    for (const HostStandIns::Change& change : StandIns().changes)
        if (HasCome(change))
            Keep(change, m_names);
    m_watching.reset();
}
