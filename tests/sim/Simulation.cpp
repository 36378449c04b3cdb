#include "Simulation.h"

#include "World.h"
#include "app/StartUp.h"
#include "app/WatchLoop.h"
#include "platform/host/StandIns.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

// Thrown from inside the pass where the script kills the process: nothing after it runs.
struct CKilled {};
// ... or from its wait for the next pass, its record made.
struct CKilledAfterPass {};

// The world calms down after the script and the program gets at least this long, and this many
// passes, to offer what is left: any wait for a file at rest is over by then.
const int64_t kCalmMs = 180000;
const int kCalmPasses = 6;

void WriteSettings(const std::string& path, const Script& script)
{
    std::ofstream(path, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n <Velkaron>\n"
        << " <!-- Time of last Fax, Path and how often the program should check for new faxes -->\n"
        << "  <Dir>" << kWatchedDir << "</Dir>\n"
        << "  <LastTime>" << script.lastTimeAtStart << "</LastTime>\n"
        << "  <CheckTime>" << script.checkTime << "</CheckTime>\n </Velkaron>\n";
}

// A fresh machine for each run, before the world lays out its folder.
struct CFreshStandIns {
    CFreshStandIns() { ResetStandIns(); }
    ~CFreshStandIns() { ResetStandIns(); }
};

// Where the program and its settings file lie: in the run's folder, or where Velkaron.exe is kept
// in the fax folder, in the watched folder's own path, which the run's folder holds as a name of
// its own.
std::string PathOf(const char* name, const Script& script, const std::string& folder)
{
    return script.settingsInFolder ? std::string(kWatchedDir) + name : folder + "/" + name;
}

// One run: the program started without argument beside its settings file, as at every logon.
class CRun {
public:
    CRun(const Script& script, const std::string& folder)
        : m_script(script),
          m_programPath(PathOf("Velkaron.exe", script, folder)),
          m_settingsPath(PathOf("Velkaron.vlk", script, folder)),
          m_oracle(m_settingsPath),
          m_world(script, m_oracle, [this] { return m_oracle.LastTimeOnDisk(); })
    {
        if (script.settingsInFolder && chdir(folder.c_str()) != 0)
            std::perror(folder.c_str());
        std::remove(m_settingsPath.c_str());
        WriteSettings(m_settingsPath, script);
        m_oracle.Watch(m_world);
        m_oracle.Refresh();
        if (script.settingsInFolder)
            m_world.PutTheSettingsFile();
        HostStandIns& standIns = StandIns();
        standIns.watchable = script.watchable;
        standIns.clock = [this] { return m_world.Clock(); };
        standIns.whileListing = [this] { At(Moment::Listing); };
        standIns.whilePrompting = [this] { Prompt(); };
        standIns.whileOpening = [this] { Open(); };
        standIns.beforeWaitingOrYielding = [this] { PassDone(); };
        if (script.settingsInFolder)
            standIns.whenReplaced = [this](const std::string& source) {
                m_world.SettingsFileReplaced(source);
            };
    }
    void Trace(bool trace) { m_oracle.Trace(trace); }

    Outcome Play()
    {
        Start();
        int64_t calmFrom = 0;
        int calmPasses = 0;
        for (;;) {
            if (!m_world.IsCalm() && m_world.Tick() >= m_script.endTick) {
                m_world.CalmDown();
                calmFrom = m_world.Tick();
            }
            if (m_world.IsCalm() && calmPasses >= kCalmPasses && m_world.Tick() - calmFrom >= kCalmMs)
                break;
            if (m_world.Play(Moment::Any, m_restartMs)) {
                Restart(false);
                continue;
            }
            m_world.ScheduleChanges();
            m_oracle.PassBegins();
            m_passDone = false;
            try {
                RunWatchPass(*m_state);
                PassDone();
            } catch (const CKilled&) {
                Restart(true);
            } catch (const CKilledAfterPass&) {
                Restart(false);
            }
            if (m_world.IsCalm())
                ++calmPasses;
        }
        m_oracle.Final();
        Outcome outcome{ m_oracle.Violations(), m_oracle.Counted() };
        outcome.figures.seeds = 1;
        outcome.figures.events = m_world.EventsPlayed();
        return outcome;
    }

private:
    // A listing reads what the pass records only after it, so that the oracle reads the settings
    // file at the prompts and opens, not at each entry.
    void At(Moment moment)
    {
        if (m_world.Play(moment, m_restartMs))
            throw CKilled();
    }

    // The pass has done its work once it waits for the next one: what the script has for that
    // moment comes then, such as a logoff in the second that the pass recorded.
    void PassDone()
    {
        if (m_passDone)
            return;
        m_passDone = true;
        m_oracle.PassEnds(m_state->settings.LastTime);
        if (m_world.Play(Moment::AfterPass, m_restartMs))
            throw CKilledAfterPass();
    }

    void Prompt()
    {
        HostStandIns& standIns = StandIns();
        const Event answer = m_world.NextAnswer();
        standIns.dialogAnswers.resize(static_cast<size_t>(standIns.dialogsShown));
        standIns.dialogAnswers.back() = answer.answer;
        m_oracle.Prompted(answer.answer);
        m_world.AdvanceBy(answer.thinkMs);
        At(Moment::Prompt);
    }

    // Judged as the shell is handed it; the shell takes a few milliseconds.
    void Open()
    {
        m_oracle.Opened(StandIns().shellOpened.back());
        m_world.AdvanceBy(5);
        At(Moment::Opening);
    }

    void Start()
    {
        const char* const values[] = { m_programPath.c_str() };
        m_state = std::make_unique<WatchState>(StartUp({ 1, values }));
    }

    void Restart(bool duringAPass)
    {
        m_state.reset();
        m_oracle.Killed(duringAPass);
        m_world.AdvanceBy(m_restartMs);
        Start();
        m_oracle.Restarted();
    }

    CFreshStandIns m_fresh;
    const Script& m_script;
    const std::string m_programPath;
    const std::string m_settingsPath;
    COracle m_oracle;
    CWorld m_world;
    std::unique_ptr<WatchState> m_state;
    int64_t m_restartMs = 0;
    bool m_passDone = true;
};

bool Shows(const Script& script, const std::string& kind, const std::string& folder)
{
    const Outcome outcome = Simulate(script, folder);
    return std::any_of(outcome.violations.begin(), outcome.violations.end(),
                       [&](const Violation& violation) { return violation.kind == kind; });
}

// Each makes an event plainer where it is not yet: at its time rather than at a moment of the
// program, without a writer, with alike stamps, without the user's pause or the wait before a
// restart, stamped now.
using Plainer = bool (*)(Event&);
const Plainer kPlainer[] = {
    [](Event& e) { return std::exchange(e.moment, Moment::Any) != Moment::Any; },
    [](Event& e) { return std::exchange(e.writer, Writer::None) != Writer::None; },
    [](Event& e) { return std::exchange(e.olderStamp, 0) != 0; },
    [](Event& e) { return std::exchange(e.thinkMs, int64_t{ 0 }) != 0; },
    [](Event& e) { return std::exchange(e.restartMs, int64_t{ 0 }) != 0; },
    [](Event& e) { return std::exchange(e.stamp, Stamp::Now) != Stamp::Now; },
};

} // namespace

Outcome Simulate(const Script& script, const std::string& folder, bool trace)
{
    CRun run(script, folder);
    run.Trace(trace);
    return run.Play();
}

// Halves first, then single events, until no event can go; then each event is made plainer, and
// the calm comes as early as it can.
Script Shrink(const Script& script, const std::string& kind, const std::string& folder, double seconds,
              ShrinkReport& report)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const auto stillShows = [&](const Script& candidate) {
        ++report.runs;
        return Shows(candidate, kind, folder);
    };
    const auto timeUp = [&] {
        report.stoppedAtTheTimeLimit = std::chrono::steady_clock::now() >= deadline;
        return report.stoppedAtTheTimeLimit;
    };
    Script shrunk = script;
    for (bool smaller = true; smaller;) {
        smaller = false;
        for (size_t chunk = std::max<size_t>(shrunk.events.size() / 2, 1); chunk >= 1; chunk /= 2) {
            for (size_t at = 0; at < shrunk.events.size();) {
                if (timeUp())
                    return shrunk;
                Script candidate = shrunk;
                const size_t end = std::min(at + chunk, candidate.events.size());
                candidate.events.erase(candidate.events.begin() + static_cast<std::ptrdiff_t>(at),
                                       candidate.events.begin() + static_cast<std::ptrdiff_t>(end));
                if (stillShows(candidate)) {
                    shrunk = candidate;
                    smaller = true;
                } else {
                    at += chunk;
                }
            }
            if (chunk == 1)
                break;
        }
    }
    for (size_t i = 0; i < shrunk.events.size(); ++i) {
        for (const Plainer plainer : kPlainer) {
            Script candidate = shrunk;
            if (!plainer(candidate.events[i]))
                continue;
            if (timeUp())
                return shrunk;
            if (stillShows(candidate))
                shrunk = candidate;
        }
    }
    int64_t latest = 0;
    for (const Event& event : shrunk.events)
        latest = std::max(latest, event.tick);
    for (int64_t end = latest + 1000; end < shrunk.endTick; end += (shrunk.endTick - end + 1) / 2) {
        Script candidate = shrunk;
        candidate.endTick = end;
        if (timeUp())
            return shrunk;
        if (stillShows(candidate)) {
            shrunk = candidate;
            break;
        }
    }
    return shrunk;
}
