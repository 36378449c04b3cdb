#pragma once
// Judges a run by the pass's promises, not by how the pass keeps them: a fax that may be shown is
// offered by a prompt once; it is not offered again in that run, nor after a restart unless the
// restart came between its offer and the record, or LastTime was rightly held back at the restart
// (a file below it busy, the fax stamped ahead); nothing dangerous and nothing half-written is
// opened; LastTime never goes back, and never passes what the folder showed (worked out from the
// world, not from what the program wrote); a pass prompts once, and only where something may be
// offered, and opens in listing order; a fax that a pass should have offered is lost when it goes
// unoffered. What is allowed is counted apart.
#include "World.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct Violation {
    std::string kind;
    std::string detail;
};

struct Figures {
    long seeds = 0;
    long events = 0;
    long passes = 0;
    long restarts = 0;
    long prompts = 0;
    long offered = 0; // offers the oracle is sure of: opened, or due at a prompt not answered "Anzeigen"
    long opened = 0;
    long ambiguous = 0;            // opened after a prompt that may or may not have offered it
    long openedAfterItsPrompt = 0; // opened on an answer given before it came; it was not offered again
    long openedHeldPastBound = 0;  // held by a writer for longer than any fax takes, opened as it is
    std::map<std::string, long> residuals;  // never offered, as documented
    std::map<std::string, long> duplicates; // offered again, as allowed
    std::map<std::string, long> records;    // LastTime ahead of this machine's clock, as allowed
    std::map<std::string, long> violations;

    void Add(const Figures& other);
};

// Faxes by their index, for the sets each pass makes afresh of nearly every fax there: a flag for
// each index, and the members in the order they came.
class CIndexSet {
public:
    void insert(size_t index)
    {
        if (index >= m_in.size())
            m_in.resize(index + 1);
        if (!m_in[index]) {
            m_in[index] = true;
            m_members.push_back(index);
        }
    }
    size_t count(size_t index) const { return index < m_in.size() && m_in[index] ? 1 : 0; }
    void clear()
    {
        for (size_t index : m_members)
            m_in[index] = false;
        m_members.clear();
    }
    size_t size() const { return m_members.size(); }
    std::vector<size_t>::const_iterator begin() const { return m_members.begin(); }
    std::vector<size_t>::const_iterator end() const { return m_members.end(); }

private:
    std::vector<bool> m_in;
    std::vector<size_t> m_members;
};

class COracle : public CWorldWatcher {
public:
    explicit COracle(std::string settingsPath) : m_settingsPath(std::move(settingsPath)) {}
    void Watch(const CWorld& world) { m_world = &world; }
    void Trace(bool trace) { m_trace = trace; } // prints what happens, for turning a script into a test

    // The driver's side: the program's passes, prompts, opens and restarts as they happen.
    void PassBegins();
    void Prompted(int answer);
    void Opened(const std::string& path);
    void PassEnds(int64_t lastTimeInMemory);
    void Killed(bool duringAPass);
    void Restarted();
    void Final(); // once the world has been calm long enough: what was never offered
    // Reads LastTime from the settings file again: wherever the program had its say since.
    void Refresh();
    int64_t LastTimeOnDisk() const { return m_onDisk; }

    const std::vector<Violation>& Violations() const { return m_violations; }
    Figures& Counted() { return m_figures; }

    // The world's side.
    void Appeared(const Thing& thing, int64_t changedTick) override;
    void Disappeared(const Thing& thing) override;
    void Swapped(const Thing& thing, int64_t changedTick) override;
    void Released(const Thing& thing, int64_t changedTick) override;
    void ClockSet(int64_t from, int64_t to) override;

private:
    // One fax as the promises see it: a name with its newest stamp. Written again it is another;
    // swapped for something else of that name and those stamps, or deleted and put back, the same.
    struct Fax {
        std::string name;
        int64_t stamp = 0;
        bool present = false;
        int64_t restSince = 0; // the tick it last changed
        int quietPasses = 0;   // passes of this process that began after that and ended
        bool cameAfterPrompt = false;
        int cameInPass = -1;
        enum Offer { None, Maybe, Certain } offer = None;
        int offerPass = -1;
        int offerRun = -1;
        int64_t offerClock = 0; // the clock at the start of the pass that offered it
        bool offerPassKilled = false;
        std::string mayReturn;         // why a second offer after the last restart is allowed
        std::string residual;          // why it may never be offered
        bool residualCounted = false;  // ... counted before the final look
        bool dueAtAnEndedPass = false; // one that asked, or the second in a row that did not
        int dueAtUnpromptedPasses = 0;
        bool listed = false;           // present when a pass began or while one ran: it may have been met
        bool named = false;            // the program's notification named it as come: new whatever its stamps
        bool cameWithOldStamp = false; // stamped before the clock when it came
        int64_t write = 0;             // its write time when it was last there
    };

    Fax* Current(const std::string& name);
    bool IsDue(const Fax& fax) const;
    bool IsDueButForAnExcuse(const Fax& fax) const;
    void InheritFromTheRenamed(Fax& fax, const Thing& thing);
    void ShownInTheFolder();
    void MetInPass(size_t index, const Thing& thing, bool changedJustNow);
    int64_t LeadShown() const;
    void NoteNamedLead(int64_t lead);
    void CheckTheRecordsBound(int64_t recorded);
    void TakeBackWithTheClock(int64_t lastPassStart);
    void PassOverWhatAnUnseenSetBackStamped();
    bool MayBeOfferedNow(size_t index) const;
    void SeeWhatThePromptWasFor();
    bool IsForThePrompt(const Fax& fax) const;
    void Report(const std::string& kind, const std::string& detail);
    void Say(const std::string& what) const;
    std::string Name(const Fax& fax) const;

    std::string m_settingsPath;
    const CWorld* m_world = nullptr;
    bool m_trace = false;
    std::vector<Fax> m_faxes;
    std::map<std::pair<std::string, int64_t>, size_t> m_byNameAndStamp;
    std::map<std::string, size_t, CaselessLess> m_present; // by upper-cased name
    // The last there under each name, also once gone.
    std::map<std::string, size_t, CaselessLess> m_lastVersion;

    int m_pass = -1;
    int m_run = 0;
    bool m_inPass = false;
    bool m_firstPassOfRun = true;
    bool m_inFirstPassOfRun = false; // a pass under way is the first of its process
    bool m_promptShown = false;
    std::vector<int> m_answers;
    std::vector<size_t> m_atFirstPrompt;
    // A pass that asked before it listed the whole folder asked about the entries it looked up by
    // name (upper-cased) alone.
    size_t m_patternsAtPassStart = 0;
    bool m_askedByName = false;
    std::set<std::string> m_lookedUpByName;
    CIndexSet m_dueAtStart;
    int64_t m_passStart = 0;
    int64_t m_clockAtPassStart = 0;
    int64_t m_newestAtPassStart = 0;
    int64_t m_newestComeBeforePrompt = INT64_MIN; // ... of what came while its first listing ran
    CIndexSet m_metThisPass;                      // there at its start, or come before its first prompt
    std::string m_lastOpened;                     // upper-cased, in this pass
    CIndexSet m_safeWhenMet;
    // By upper-cased name: whose writer holds it, and its stamp then.
    std::map<std::string, std::pair<const Event*, int64_t>> m_heldAtPassStart;
    // The oldest stamp above LastTime among the files that the program may take for still being
    // written at this pass, and at the one before: only those can hold LastTime below an offered fax.
    int64_t m_busyFloor = INT64_MAX;
    int64_t m_busyFloorOfLast = INT64_MAX;
    int64_t m_busyFloorOfOneBefore = INT64_MAX;
    // The newest stamp that the clock had reached at a pass of this process that met it: more
    // than that the record may not say.
    int64_t m_newestMetInRun = INT64_MIN;
    int64_t m_newestMetByTheShareInRun = INT64_MIN; // ... that the share's clock may have reached
    // What the entries named as added in this process measure of the share's lead, each
    // creation stamp against the clock when it came: the three largest, largest first, as only the
    // third counts (every entry of every pass asks for it).
    std::vector<int64_t> m_largestNamedLeads;
    // The highest LastTime in memory of this process that ran ahead of the clock.
    int64_t m_aheadInMemory = INT64_MIN;
    // The clock that a LastTime ahead of it was taken back to in this process: the program holds
    // that second as done, and writes it once the clock has left it.
    int64_t m_takenBackInRun = INT64_MIN;
    int64_t m_onDiskAtPassStart = 0;
    bool m_clockSetBack = false;            // since the last pass began
    bool m_setBackSinceTheLastPass = false; // between the start of the last pass and of this one
    int64_t m_killedAt = -1;                // the tick the last process ended
    int64_t m_setBackAt = -1;               // the tick of the clock's set-back that no pass has seen yet
    // What the last pass's end showed the clock can have stamped.
    int64_t m_earliestForASetBackInPass = INT64_MAX;
    bool m_endedBeforeTheSetBackWasSeen = false; // the last process, so that its listings saw nothing of it
    int64_t m_lastTimeInForce = 0;               // ... or the clock, where that is behind it

    bool m_completedInRun = false;
    int64_t m_clockAtLastCompleted = 0;
    int64_t m_clockAtOneBeforeCompleted = INT64_MAX;
    int64_t m_onDisk = 0;
    int64_t m_recorded = INT64_MIN;        // the newest LastTime the settings file held
    int64_t m_inMemory = INT64_MIN;        // the process's LastTime after its last pass
    int64_t m_inForceInMemory = INT64_MIN; // ... as far as the folder allowed it
    int64_t m_boundOfLastPass = INT64_MIN;

    std::vector<Violation> m_violations;
    Figures m_figures;
};

int64_t ReadLastTime(const std::string& settingsPath);
