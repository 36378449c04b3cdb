#pragma once
// The folder, the clock and the writers of one run, played from a script in virtual time through
// the host's stand-ins: the listing of C:\Faxe\* as NTFS gives it (name order; an entry that
// arrives while a listing is open is delivered only if it sorts after the cursor), the files that
// a writer holds (IsBeingWritten), the folder's change notifications, and the clock that the
// program's sleeps and waits move on.
#include "Script.h"
#include "platform/FolderChanges.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

extern const char* const kWatchedDir;    // "C:\\Faxe\\"
extern const char* const kSearchPattern; // "C:\\Faxe\\*"

// The folder's order of names, whatever their case: as upper-cased names compare, with no copy made
// of either (each pass looks up every entry by name).
struct CaselessLess {
    using is_transparent = void;
    static unsigned char Upper(char c)
    {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
    }
    bool operator()(const std::string& a, const std::string& b) const
    {
        const size_t common = std::min(a.size(), b.size());
        for (size_t i = 0; i < common; ++i)
            if (Upper(a[i]) != Upper(b[i]))
                return Upper(a[i]) < Upper(b[i]);
        return a.size() < b.size();
    }
};

// An entry of the folder as it is now.
struct Thing {
    std::string name;
    bool folder = false;
    int64_t write = 0;
    int64_t create = 0;
    uint32_t size = 0;
    bool held = false;                // a writer holds it open
    int64_t heldSince = 0;            // tick
    bool appending = false;           // its writer has more to write
    const Event* writtenBy = nullptr; // the arrival whose writer it is
    bool named = false;               // the program's notification named it as come, last it came
    std::string renamedFrom;          // where it came by a rename within the folder, its old name
    bool own = false;                 // the program's settings file, or a temporary of it
    int64_t Stamp() const { return write > create ? write : create; }
};

// What the world tells the oracle as it happens.
class CWorldWatcher {
public:
    virtual ~CWorldWatcher() = default;
    // An entry came, or became another (written, renamed to it); `changedTick` is when.
    virtual void Appeared(const Thing& thing, int64_t changedTick) = 0;
    // It went, or became another; a swap keeps name and stamps, and is the same entry.
    virtual void Disappeared(const Thing& thing) = 0;
    virtual void Swapped(const Thing& thing, int64_t changedTick) = 0;
    virtual void Released(const Thing& thing, int64_t changedTick) = 0; // its writer let go
    virtual void ClockSet(int64_t from, int64_t to) = 0;                // the machine's clock, while it runs
};

class CWorld {
public:
    CWorld(const Script& script, CWorldWatcher& watcher, std::function<int64_t()> lastTimeOnDisk);

    int64_t Tick() const;                // the stand-ins' ticks, widened
    int64_t ClockAt(int64_t tick) const; // as the clock was then, set on or back as it was

    int64_t Clock() const { return ClockAt(Tick()); }
    void AdvanceBy(int64_t ms);

    // Plays what is due at this moment. Returns the kill due now, if any (its restart time).
    bool Play(Moment moment, int64_t& restartMs);
    // The answer for the next prompt, with how long the user takes; "Anzeigen" once calm.
    Event NextAnswer();
    // The notifications to come, for the waits of the pass about to begin.
    void ScheduleChanges();
    // Where the settings file lies in the folder: there from the start, and each write of it the
    // program makes through a temporary, as the folder and its notification show it.
    void PutTheSettingsFile();
    void SettingsFileReplaced(const std::string& temporaryPath);
    // From now on nothing more happens: writers finish and let go, the script stops.
    void CalmDown();
    bool IsCalm() const { return m_calm; }

    const Thing* Find(const std::string& name) const;
    const std::map<std::string, Thing, CaselessLess>& Things() const { return m_things; }
    long EventsPlayed() const { return m_eventsPlayed; }

private:
    struct Act {
        int64_t tick;
        long order;
        const Event* event; // a scripted event, or for a writer's step the arrival that began it
        enum Step { Scripted, Append, LastAppend, LetGo } step;
        bool operator<(const Act& other) const
        {
            return tick != other.tick ? tick < other.tick : order < other.order;
        }
    };

    void Schedule(int64_t tick, const Event* event, Act::Step step);
    bool Do(const Act& act, Moment moment, int64_t& restartMs);
    void Arrive(const Event& event, int64_t tick);
    void Append(const Event& arrival, int64_t tick, bool last);
    void LetGo(const Event& arrival, int64_t tick);
    void Remove(const std::string& name, bool notify = true);
    void Put(const Thing& thing, bool isNew, std::vector<NotifiedName> names = {});
    void Changed(std::vector<NotifiedName> names = {});
    bool GivesNames() const;
    void NotifyAt(int64_t tick);
    void SyncBeingWritten();
    void SetClock(const Event& event);
    bool IsOwnName(const std::string& name) const;

    const Script& m_script;
    CWorldWatcher& m_watcher;
    std::function<int64_t()> m_lastTimeOnDisk;
    std::map<std::string, Thing, CaselessLess> m_things; // by upper-cased name
    std::map<Moment, std::set<Act>> m_pending;
    std::deque<const Event*> m_answers;
    std::set<std::string> m_goneThisPass; // upper-cased names
    long m_order = 0;
    long m_eventsPlayed = 0;
    int64_t m_namelessUntil = 0;                          // tick
    std::vector<std::pair<int64_t, int64_t>> m_clockSets; // the tick each came, how far
    bool m_calm = false;
};
