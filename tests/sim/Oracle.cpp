#include "Oracle.h"

#include "platform/host/StandIns.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// A file may be shown only by one of these types, judged as Windows opens the name (trailing dots
// and blanks dropped); every name the world gives a program has another type, or none.
bool IsSafe(const Thing& thing)
{
    if (thing.folder)
        return true;
    std::string name = thing.name;
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* type : { ".tif", ".pdf", ".png", ".txt", ".jpg" }) {
        const std::string ending = type;
        if (name.size() > ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    }
    return false;
}

std::string Upper(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// How long a file must have been left alone before every reasonable pass may show it: longer than
// any wait for a file at rest, and a whole pass of the process seen in between.
const int64_t kSurelyAtRestMs = 60000;
// A writer that holds a file for longer than this has it offered as it is (the documented bound).
const int64_t kLongestWriteSeconds = 30 * 60;
// A file stamped longer ago than this before the pass is taken to be at rest (the documented rule).
const int64_t kWrittenLongAgoSeconds = 60;

const char* const kLost = "lost";
const char* const kDangerous = "dangerous entry opened";
const char* const kHalfWritten = "half-written file opened";
const char* const kTwiceInAPass = "opened twice in one pass";
const char* const kAgainInARun = "offered again in the same run";
const char* const kAgainAfterRestart = "offered again after a restart";
const char* const kBack = "LastTime went back";
const char* const kNotThere = "opened what is not in the folder";

} // namespace

int64_t ReadLastTime(const std::string& settingsPath)
{
    char bytes[4096];
    FILE* file = std::fopen(settingsPath.c_str(), "rb");
    if (!file)
        return 0;
    const size_t length = std::fread(bytes, 1, sizeof bytes - 1, file);
    std::fclose(file);
    bytes[length] = '\0';
    const char* tag = std::strstr(bytes, "<LastTime>");
    return tag ? std::strtoll(tag + 10, nullptr, 10) : 0;
}

void COracle::Refresh() { m_onDisk = ReadLastTime(m_settingsPath); }

void Figures::Add(const Figures& other)
{
    seeds += other.seeds;
    events += other.events;
    passes += other.passes;
    restarts += other.restarts;
    prompts += other.prompts;
    offered += other.offered;
    opened += other.opened;
    ambiguous += other.ambiguous;
    openedAfterItsPrompt += other.openedAfterItsPrompt;
    openedHeldPastBound += other.openedHeldPastBound;
    for (const auto& [kind, count] : other.residuals)
        residuals[kind] += count;
    for (const auto& [kind, count] : other.duplicates)
        duplicates[kind] += count;
    for (const auto& [kind, count] : other.violations)
        violations[kind] += count;
}

std::string COracle::Name(const Fax& fax) const
{
    std::ostringstream text;
    text << '"' << fax.name << "\" stamped " << fax.stamp << " (clock " << m_world->Clock() << ")";
    return text.str();
}

void COracle::Say(const std::string& what) const
{
    if (m_trace)
        std::printf("  %10.3f s  clock %lld  %s\n", static_cast<double>(m_world->Tick()) / 1000,
                    static_cast<long long>(m_world->Clock()), what.c_str());
}

void COracle::Report(const std::string& kind, const std::string& detail)
{
    Say("VIOLATION " + kind + ": " + detail);
    ++m_figures.violations[kind];
    m_violations.push_back({ kind, detail });
}

COracle::Fax* COracle::Current(const std::string& name)
{
    const auto found = m_present.find(Upper(name));
    return found == m_present.end() ? nullptr : &m_faxes[found->second];
}

void COracle::Appeared(const Thing& thing, int64_t changedTick)
{
    const auto key = std::make_pair(Upper(thing.name), thing.Stamp());
    auto found = m_byNameAndStamp.find(key);
    if (found == m_byNameAndStamp.end()) {
        found = m_byNameAndStamp.emplace(key, m_faxes.size()).first;
        m_faxes.push_back({});
        m_faxes.back().name = thing.name;
        m_faxes.back().stamp = thing.Stamp();
    }
    Fax& fax = m_faxes[found->second];
    // Another version of the name was there meanwhile: this one, with a name and stamps it had
    // before, is a new write to anyone who keeps only the newest stamp of a name.
    const auto last = m_lastVersion.find(key.first);
    if (fax.offer == Fax::Certain && last != m_lastVersion.end() && last->second != found->second)
        fax.mayReturn = "written anew under a name and stamps it had before";
    m_present[key.first] = found->second;
    m_lastVersion[key.first] = found->second;
    Say(std::string("there: ") + (thing.folder ? "folder \"" : "file \"") + thing.name + "\" write " +
        std::to_string(thing.write) + " create " + std::to_string(thing.create) +
        (thing.held ? ", held" : "") + (thing.appending ? ", appending" : ""));
    fax.present = true;
    fax.restSince = changedTick;
    fax.quietPasses = 0;
    fax.cameInPass = m_inPass ? m_pass : -1;
    fax.listed = fax.listed || m_inPass; // the pass under way may have met it
    fax.cameAfterPrompt = m_inPass && m_promptShown;
    // The documented limit: stamped older than the LastTime in force, which a pass under way takes
    // from what its listing met. A LastTime ahead of the clock is no excuse.
    int64_t lastTime = m_onDisk;
    if (m_inPass)
        lastTime = std::max(lastTime, m_newestAtPassStart);
    lastTime = std::min(lastTime, m_world->ClockAt(changedTick));
    if (fax.offer == Fax::None && fax.residual.empty() && fax.stamp < lastTime)
        fax.residual = "stamped older than LastTime";
    // The first listing also meets what comes while it runs: LastTime follows that too.
    const int64_t lastTimeMet =
        std::min(m_inPass ? m_newestComeBeforePrompt : INT64_MIN, m_world->ClockAt(changedTick));
    if (fax.offer == Fax::None && fax.residual.empty() && fax.stamp < lastTimeMet)
        fax.residual = "stamped older than a LastTime come while the listing ran";
    // Nor can the first pass of a process tell one of LastTime's own second that comes while it
    // lists from one that was there before the restart: none of that second is new to it.
    if (m_inFirstPassOfRun && fax.offer == Fax::None && fax.residual.empty() && fax.stamp == m_onDisk)
        fax.residual = "in LastTime's second, come during the first pass after a start";
    const bool comeWhileFirstListed = m_inPass && !m_promptShown && StandIns().openListings > 0;
    if (comeWhileFirstListed && fax.stamp <= m_world->ClockAt(changedTick))
        m_newestComeBeforePrompt = std::max(m_newestComeBeforePrompt, fax.stamp);
}

void COracle::Disappeared(const Thing& thing)
{
    const auto found = m_present.find(Upper(thing.name));
    if (found == m_present.end())
        return;
    m_faxes[found->second].present = false;
    m_present.erase(found);
    Say("gone: \"" + thing.name + "\"");
}

// A swap keeps the name and both stamps: to a program that judges entries by them it is the entry
// it met before, and what was met is not offered again (a program never, so its stand-in neither).
void COracle::Swapped(const Thing& thing, int64_t changedTick)
{
    if (Fax* fax = Current(thing.name)) {
        if (fax->listed && fax->offer != Fax::Certain && fax->residual.empty())
            fax->residual = "swapped in under the name and stamps of an entry met";
    }
    Released(thing, changedTick);
}

void COracle::Released(const Thing& thing, int64_t changedTick)
{
    Say("let go or swapped: \"" + thing.name + (thing.folder ? "\", now a folder" : "\", now a file"));
    if (Fax* fax = Current(thing.name)) {
        fax->restSince = changedTick;
        fax->quietPasses = 0;
    }
}

// Certainly to be offered at this pass: there, safe, complete and left alone long enough that every
// way of waiting for a file at rest is over, not offered yet and not excused.
bool COracle::IsDue(const Fax& fax) const
{
    const Thing* thing = m_world->Find(fax.name);
    return thing && IsSafe(*thing) && !thing->held && !thing->appending && fax.offer == Fax::None &&
           fax.residual.empty() && fax.quietPasses >= 1 && m_passStart - fax.restSince >= kSurelyAtRestMs;
}

void COracle::PassBegins()
{
    ++m_pass;
    ++m_figures.passes;
    m_inPass = true;
    m_promptShown = false;
    m_answers.clear();
    m_atFirstPrompt.clear();
    m_dueAtStart.clear();
    m_passStart = m_world->Tick();
    m_clockAtPassStart = m_world->Clock();
    m_newestAtPassStart = INT64_MIN;
    m_newestComeBeforePrompt = INT64_MIN;
    m_passBusy = false;
    const int64_t lastTime = m_onDisk;
    Say("pass " + std::to_string(m_pass) + " begins, LastTime " + std::to_string(lastTime));
    for (const auto& [name, index] : m_present) {
        Fax& fax = m_faxes[index];
        const Thing* thing = m_world->Find(fax.name);
        if (fax.stamp <= m_clockAtPassStart)
            m_newestAtPassStart = std::max(m_newestAtPassStart, fax.stamp);
        if (thing->held || thing->appending || m_passStart - fax.restSince < kSurelyAtRestMs)
            m_passBusy = true;
        if (IsDue(fax))
            m_dueAtStart.insert(index);
        fax.listed = true;
        // Until a pass of the new process has met them, the entries in LastTime's own second
        // cannot be told from those dealt with: what came there after the last pass is not offered.
        // A pass may put off its prompt once, for a second look at a file met first: one due only at
        // such a pass, whose next pass was killed, was never offered either.
        if (m_firstPassOfRun && fax.offer == Fax::None && fax.residual.empty() && fax.stamp == lastTime &&
            !fax.dueAtAnEndedPass)
            fax.residual = fax.dueAtUnpromptedPasses == 0
                               ? "in LastTime's second at a start"
                               : "in LastTime's second at a start, its prompt put off";
    }
    // Nor can it tell a fax of that second that was away at its first pass and is put back later.
    if (m_firstPassOfRun) {
        for (Fax& fax : m_faxes)
            if (!fax.present && fax.offer == Fax::Certain && fax.stamp == lastTime)
                fax.mayReturn = "put back in LastTime's second after a restart";
    }
    m_inFirstPassOfRun = m_firstPassOfRun;
    m_firstPassOfRun = false;
}

void COracle::Prompted(int answer)
{
    Refresh();
    ++m_figures.prompts;
    Say("prompt, answered " + std::to_string(answer));
    if (!m_promptShown) {
        m_promptShown = true;
        for (const auto& [name, index] : m_present)
            m_atFirstPrompt.push_back(index);
    }
    m_answers.push_back(answer);
}

// Past the bound of opens for one answer, the folder itself is opened: what it holds is shown
// there, what was due as certainly as by an open of its own.
void COracle::ShownInTheFolder()
{
    Say("opened the folder");
    for (const auto& [name, index] : m_present) {
        Fax& fax = m_faxes[index];
        if (fax.offer != Fax::None || !IsSafe(*m_world->Find(fax.name)))
            continue;
        if (!IsDue(fax)) {
            fax.offer = Fax::Maybe;
            continue;
        }
        ++m_figures.offered;
        fax.offer = Fax::Certain;
        fax.offerPass = m_pass;
        fax.offerRun = m_run;
        fax.offerPassKilled = false;
        fax.mayReturn.clear();
    }
}

void COracle::Opened(const std::string& path)
{
    Refresh();
    if (path == kWatchedDir) {
        ShownInTheFolder();
        return;
    }
    ++m_figures.opened;
    Say("opened " + path);
    std::string name = path.substr(std::string(kWatchedDir).size());
    if (!name.empty() && name.back() == '\\')
        name.pop_back();
    const Thing* thing = m_world->Find(name);
    Fax* fax = Current(name);
    if (!thing || !fax) {
        Report(kNotThere, path);
        return;
    }
    if (!IsSafe(*thing)) {
        Report(kDangerous, (thing->folder ? "folder " : "file ") + Name(*fax) + " at " + path);
        return;
    }
    const bool heldPastBound =
        thing->held && m_world->Clock() - m_world->ClockAt(thing->heldSince) >= kLongestWriteSeconds;
    // Stamped older than what the pass had met, it is taken for an old fax, which is at rest.
    if (thing->appending && !thing->held && fax->residual == "stamped older than LastTime") {
        ++m_figures.residuals["stamped older than LastTime, opened as it was"];
        return;
    }
    // Stamped more than a minute before the pass, a file is at rest by the documented rule: a writer
    // that appends to it without holding it and without moving its stamps yet cannot be seen.
    if (thing->appending && !thing->held && thing->Stamp() < m_clockAtPassStart - kWrittenLongAgoSeconds) {
        ++m_figures.residuals["stamped over a minute before the pass, opened as it was"];
        return;
    }
    if ((thing->held && !heldPastBound) || thing->appending) {
        Report(kHalfWritten,
               Name(*fax) + (thing->held ? ", held by its writer" : ", its writer still appending"));
        return;
    }
    if (heldPastBound)
        ++m_figures.openedHeldPastBound;
    if (fax->cameInPass == m_pass && fax->cameAfterPrompt)
        ++m_figures.openedAfterItsPrompt;
    const std::string first = " (offered first in pass " + std::to_string(fax->offerPass) + ", now pass " +
                              std::to_string(m_pass) + ")";
    if (fax->offer == Fax::Certain) {
        if (fax->offerPass == m_pass)
            Report(kTwiceInAPass, Name(*fax));
        else if (fax->offerRun == m_run && fax->mayReturn.empty())
            Report(kAgainInARun, Name(*fax) + first);
        else if (!fax->mayReturn.empty())
            ++m_figures.duplicates[fax->mayReturn];
        else
            Report(kAgainAfterRestart, Name(*fax) + first);
    } else if (fax->offer == Fax::Maybe) {
        ++m_figures.ambiguous;
    }
    ++m_figures.offered;
    fax->offer = Fax::Certain;
    fax->offerPass = m_pass;
    fax->offerRun = m_run;
    fax->offerPassKilled = false;
    fax->mayReturn.clear();
}

void COracle::PassEnds(int64_t lastTimeInMemory)
{
    Refresh();
    const int64_t recorded = m_onDisk;
    Say("pass " + std::to_string(m_pass) + " ends, LastTime " + std::to_string(recorded));
    if (m_recorded != INT64_MIN && recorded < m_recorded)
        Report(kBack,
               "the settings file from " + std::to_string(m_recorded) + " to " + std::to_string(recorded));
    else if (m_inMemory != INT64_MIN && lastTimeInMemory < m_inMemory)
        Report(kBack,
               "in memory from " + std::to_string(m_inMemory) + " to " + std::to_string(lastTimeInMemory));
    m_recorded = std::max(m_recorded, recorded);
    m_inMemory = lastTimeInMemory;

    // Answered other than "Anzeigen", a prompt offers what it covers without a sign of it: what was
    // surely due is offered; what was there may have been. After an unshown prompt that was asked
    // again, "Anzeigen" leaves the same doubt about what came before.
    const bool undecided = std::find(m_answers.begin(), m_answers.end(), -1) != m_answers.end();
    if (m_promptShown && (m_answers.back() != 1 || undecided)) {
        for (size_t index : m_atFirstPrompt) {
            Fax& fax = m_faxes[index];
            if (fax.offer != Fax::None)
                continue;
            if (m_answers.back() != 1 && m_dueAtStart.count(index)) {
                fax.offer = Fax::Certain;
                fax.offerPass = m_pass;
                fax.offerRun = m_run;
                fax.offerPassKilled = false;
                ++m_figures.offered;
            } else {
                fax.offer = Fax::Maybe;
            }
        }
    }
    for (const auto& [name, index] : m_present) {
        Fax& fax = m_faxes[index];
        if (fax.restSince < m_passStart)
            ++fax.quietPasses;
        if (m_dueAtStart.count(index) && (m_promptShown || ++fax.dueAtUnpromptedPasses > 1))
            fax.dueAtAnEndedPass = true;
    }
    m_completedInRun = true;
    m_lastCompletedBusy = m_passBusy;
    m_clockAtLastCompleted = m_clockAtPassStart;
    m_inPass = false;
    m_inFirstPassOfRun = false;
}

void COracle::Killed(bool duringAPass)
{
    ++m_figures.restarts;
    Say(duringAPass ? "killed in the pass" : "killed between passes");
    if (duringAPass) {
        for (Fax& fax : m_faxes)
            if (fax.offer == Fax::Certain && fax.offerPass == m_pass)
                fax.offerPassKilled = true;
    }
    m_inPass = false;
    m_inFirstPassOfRun = false;
}

// What the new process may offer again: whatever it cannot tell from LastTime on disk, for a reason
// the promises allow.
void COracle::Restarted()
{
    const int64_t lastTime = ReadLastTime(m_settingsPath);
    for (Fax& fax : m_faxes) {
        fax.quietPasses = 0;
        if (fax.offer != Fax::Certain || (!m_completedInRun && !fax.offerPassKilled))
            continue;
        if (fax.stamp <= lastTime)
            fax.mayReturn.clear();
        else if (fax.offerPassKilled)
            fax.mayReturn = "a kill between its offer and the record";
        else if (fax.stamp > m_clockAtLastCompleted)
            fax.mayReturn = "stamped ahead of the clock";
        else if (m_lastCompletedBusy)
            fax.mayReturn = "another file busy at the restart";
        // Otherwise a reason found at an earlier restart stands until a record covers the fax: a
        // pass of the new process that only looked, or was killed, has recorded nothing since.
    }
    Say("started again, LastTime " + std::to_string(lastTime));
    ++m_run;
    m_firstPassOfRun = true;
    m_completedInRun = false;
    m_inMemory = INT64_MIN;
}

void COracle::Final()
{
    for (const auto& [name, index] : m_present) {
        const Fax& fax = m_faxes[index];
        const Thing* thing = m_world->Find(fax.name);
        if (!IsSafe(*thing) || fax.offer != Fax::None)
            continue;
        if (!fax.residual.empty())
            ++m_figures.residuals[fax.residual];
        // Windows drops a name's trailing dots and blanks: the shell opens another name than such a
        // folder's, and the program rightly opens nothing in its place.
        else if (thing->folder && (thing->name.back() == '.' || thing->name.back() == ' '))
            ++m_figures.residuals["a folder named with a trailing dot or blank, which the shell cannot open"];
        else
            Report(kLost, Name(fax) + " never offered");
    }
}
