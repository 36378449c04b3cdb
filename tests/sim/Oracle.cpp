#include "Oracle.h"

#include "platform/host/StandIns.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A file may be shown only by one of these types, judged as Windows opens the name (trailing dots
// and blanks dropped); every name the world gives a program has another type, or none.
bool IsSafe(const std::string& name, bool folder)
{
    if (folder)
        return true;
    size_t length = name.size();
    while (length > 0 && (name[length - 1] == '.' || name[length - 1] == ' '))
        --length;
    const size_t kTypeLength = 4;
    if (length <= kTypeLength)
        return false;
    const char* type = name.data() + length - kTypeLength;
    for (const char* safe : { ".TIF", ".PDF", ".PNG", ".TXT", ".JPG" })
        if (std::equal(type, type + kTypeLength, safe, [](char a, char b) {
                return CaselessLess::Upper(a) == static_cast<unsigned char>(b);
            }))
            return true;
    return false;
}

bool IsSafe(const Thing& thing) { return IsSafe(thing.name, thing.folder); }

// A file that a writer is at work on holds LastTime below it whatever its type; one of a dot name
// the program passes over altogether, and so its own files.
bool MayHoldLastTime(const Thing& thing) { return !thing.folder && thing.name[0] != '.' && !thing.own; }

std::string Upper(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(CaselessLess::Upper(c));
    return name;
}

// How long a file must have been left alone before every reasonable pass may show it: longer than
// any wait for a file at rest, and a whole pass of the process seen in between.
const int64_t kSurelyAtRestMs = 60000;
// A writer that holds a file for longer than this has it offered as it is (the documented bound),
// as long as the machine runs, whatever its clock says.
const int64_t kLongestWriteSeconds = 30 * 60;
// A file made and written this long before the pass is not looked at for a writer.
const int64_t kMadeLongBeforeSeconds = 24 * 60 * 60;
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
const char* const kAboveTheFolder = "LastTime recorded above what the folder showed";
const char* const kEmptyPrompt = "prompt that offers nothing";
const char* const kSecondPrompt = "second prompt in one pass";
const char* const kOutOfOrder = "opened out of listing order";
const char* const kLostDeleted = "deleted unoffered after a pass that should have offered it";

const char* const kStampedByAnUnseenSetBack =
    "stamped below LastTime by a clock set back and set on again before a pass";

// Windows drops a name's trailing dots and blanks: the shell opens another name than such a
// folder's, and the program rightly opens nothing in its place.
bool CannotBeOpened(const Thing& thing)
{
    return thing.folder && (thing.name.back() == '.' || thing.name.back() == ' ');
}

} // namespace

int64_t ReadLastTime(const std::string& settingsPath)
{
    // Read straight, without a stream: the oracle reads it at every pass and every open.
    char bytes[4096];
    const int file = open(settingsPath.c_str(), O_RDONLY);
    if (file < 0)
        return 0;
    const ssize_t length = read(file, bytes, sizeof bytes - 1);
    close(file);
    bytes[length > 0 ? length : 0] = '\0';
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
    for (const auto& [kind, count] : other.records)
        records[kind] += count;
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
    const auto found = m_present.find(name);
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
    // Named as come, it is new to the program whatever its stamps, also where it was there before.
    if (fax.offer == Fax::Certain && !fax.present && thing.named)
        fax.mayReturn = "moved out and in again, named as come";
    // Its newest stamp ahead of the clock, written anew: what is written to such an entry cannot
    // move that stamp, so a program goes by its write time too, and it is new again.
    if (fax.offer == Fax::Certain && fax.write != thing.write && fax.stamp > m_world->ClockAt(changedTick))
        fax.mayReturn = "written anew under its name and newest stamp, ahead of the clock";
    fax.write = thing.write;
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
    fax.named = thing.named;
    fax.cameWithOldStamp = fax.stamp < m_world->ClockAt(changedTick);
    if (thing.named && thing.renamedFrom.empty())
        NoteNamedLead(thing.create - m_world->ClockAt(changedTick));
    InheritFromTheRenamed(fax, thing);
    // The documented limit: stamped older than the LastTime in force, which a pass under way takes
    // from what its listing met. A LastTime ahead of the clock is no excuse.
    int64_t lastTime = std::max(m_onDisk, m_inForceInMemory);
    if (m_inPass)
        lastTime = std::max(lastTime, m_newestAtPassStart);
    const int64_t byTheShare = std::min(lastTime, m_world->ClockAt(changedTick) + LeadShown());
    lastTime = std::min(lastTime, m_world->ClockAt(changedTick));
    if (fax.offer == Fax::None && fax.residual.empty() && fax.stamp < lastTime && !fax.named)
        fax.residual = "stamped older than LastTime";
    if (fax.offer == Fax::None && fax.residual.empty() && fax.stamp < byTheShare && !fax.named)
        fax.residual = "stamped older than a LastTime ahead of the clock by the share's lead";
    // The first listing also meets what comes while it runs: LastTime follows that too.
    const int64_t lastTimeMet =
        std::min(m_inPass ? m_newestComeBeforePrompt : INT64_MIN, m_world->ClockAt(changedTick));
    if (fax.offer == Fax::None && fax.residual.empty() && fax.stamp < lastTimeMet && !fax.named)
        fax.residual = "stamped older than a LastTime come while the listing ran";
    // Nor can the first pass of a process tell one of LastTime's own second that comes while it
    // lists from one that was there before the restart: none of that second is new to it.
    if (m_inFirstPassOfRun && fax.offer == Fax::None && fax.residual.empty() && !fax.named &&
        fax.stamp == m_lastTimeInForce)
        fax.residual = "in LastTime's second, come during the first pass after a start";
    const bool comeWhileFirstListed = m_inPass && !m_promptShown && StandIns().openListings > 0;
    if (comeWhileFirstListed)
        MetInPass(found->second, thing, true);
    if (comeWhileFirstListed && !thing.own && fax.stamp <= m_world->ClockAt(changedTick))
        m_newestComeBeforePrompt = std::max(m_newestComeBeforePrompt, fax.stamp);
}

// A rename within the folder, named, is the entry it was: one dealt with stays dealt with, one not
// yet offered (of a dot name, a type never opened, or not offered yet) is offered.
void COracle::InheritFromTheRenamed(Fax& fax, const Thing& thing)
{
    if (thing.renamedFrom.empty() || !thing.named || fax.offer != Fax::None || !fax.residual.empty())
        return;
    const auto last = m_lastVersion.find(thing.renamedFrom);
    if (last == m_lastVersion.end())
        return;
    const Fax& old = m_faxes[last->second];
    if (thing.renamedFrom[0] == '.' || !IsSafe(thing.renamedFrom, thing.folder) ||
        (old.offer == Fax::None && old.residual.empty())) {
        // Renamed while its prompt was up, answered "Ignorieren": the answer deals with it. On
        // "Anzeigen" it is gone when the opens come, and a later pass offers it under its new name.
        if (m_inPass && m_promptShown && m_answers.back() == 2 && old.offer == Fax::None &&
            m_metThisPass.count(last->second))
            fax.offer = Fax::Maybe;
        return;
    }
    fax.offer = old.offer;
    fax.offerClock = old.offerClock;
    fax.offerPass = old.offerPass;
    fax.offerRun = old.offerRun;
    fax.offerPassKilled = old.offerPassKilled;
    fax.mayReturn = old.mayReturn;
    fax.residual = old.residual;
    fax.named = false;
    // The names come to the next pass: a listing of this one that meets the new name, older
    // than the record and at rest, takes it for met and opens it.
    if (m_inPass && fax.offer == Fax::Certain) {
        fax.mayReturn = "renamed while a pass ran, opened by it under its new name";
        fax.offerPass = -1;
    }
}

void COracle::Disappeared(const Thing& thing)
{
    const auto found = m_present.find(thing.name);
    if (found == m_present.end())
        return;
    Fax& fax = m_faxes[found->second];
    // Most faxes are filed away after a while: the final look never sees those that a pass lost.
    if (fax.dueAtAnEndedPass && fax.offer == Fax::None && fax.residual.empty() && IsSafe(thing) &&
        !CannotBeOpened(thing))
        Report(kLostDeleted, Name(fax));
    fax.present = false;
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

// Set back, the clock takes LastTime back with it at the next pass (the program's rule for a clock
// set back): what is stamped from the clock's second then on is new again, and each such fax may
// be offered once more. A pass under way goes by the clock it began with. Set on, the clock
// changes nothing that the passes promise.
void COracle::ClockSet(int64_t from, int64_t to)
{
    Say("the clock set from " + std::to_string(from) + " to " + std::to_string(to));
    if (to < from && !m_clockSetBack)
        m_setBackAt = m_world->Tick();
    m_clockSetBack = m_clockSetBack || to < from;
}

// From the earliest second that the clock set back can have stamped since the last pass of the
// process, as long as the machine has run since, or since the set-back that pass saw.
void COracle::TakeBackWithTheClock(int64_t lastPassStart)
{
    const int64_t clock = m_clockAtPassStart;
    const int64_t earliest = m_firstPassOfRun ? clock
                                              : std::min(clock - (m_passStart - lastPassStart + 999) / 1000,
                                                         m_earliestForASetBackInPass);
    for (Fax& fax : m_faxes)
        if (fax.offer == Fax::Certain && fax.stamp >= earliest && fax.mayReturn.empty())
            fax.mayReturn = "stamped at or after the clock it was set back to";
    m_recorded = std::min(m_recorded, earliest - 1);
    m_inMemory = std::min(m_inMemory, earliest - 1);
    m_inForceInMemory = std::min(m_inForceInMemory, earliest - 1);
    m_newestMetInRun = std::min(m_newestMetInRun, earliest - 1);
    m_clockSetBack = false;
}

// A clock set back and set on again before the next pass leaves it nothing to see: where the
// clock is no longer behind the program's LastTime, what the clock stamped meanwhile below that
// LastTime cannot be told from what was dealt with, unless the notification named it as come.
void COracle::PassOverWhatAnUnseenSetBackStamped()
{
    const int64_t lastTime = std::max(m_inMemory, m_onDisk);
    if (lastTime > m_clockAtPassStart + LeadShown())
        return;
    for (Fax& fax : m_faxes)
        if (fax.offer == Fax::None && fax.residual.empty() && !fax.named && fax.restSince >= m_setBackAt &&
            fax.stamp <= lastTime)
            fax.residual = kStampedByAnUnseenSetBack;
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
bool COracle::IsDue(const Fax& fax) const { return fax.residual.empty() && IsDueButForAnExcuse(fax); }

bool COracle::IsDueButForAnExcuse(const Fax& fax) const
{
    if (fax.offer != Fax::None || fax.quietPasses < 1 || m_passStart - fax.restSince < kSurelyAtRestMs)
        return false;
    const Thing* thing = m_world->Find(fax.name);
    return thing && IsSafe(*thing) && !thing->held && !thing->appending;
}

// What the first listings of a pass may meet. The newest stamp that the clock has reached may become
// LastTime; a file that the program may take for one still being written (held, changed
// lately, or stamped within the minute before the pass) may hold LastTime below it, or where it
// is when it lies below.
void COracle::MetInPass(size_t index, const Thing& thing, bool changedJustNow)
{
    if (!m_promptShown)
        m_metThisPass.insert(index);
    if (IsSafe(thing))
        m_safeWhenMet.insert(index);
    const int64_t stamp = thing.Stamp();
    // The program's own files are no entries of the folder to it: nothing of them counts.
    if (stamp <= m_clockAtPassStart && !thing.own)
        m_newestMetInRun = std::max(m_newestMetInRun, stamp);
    if (stamp <= m_clockAtPassStart + LeadShown() && !thing.own)
        m_newestMetByTheShareInRun = std::max(m_newestMetByTheShareInRun, stamp);
    const bool mayBeBusy = thing.held || thing.appending || changedJustNow ||
                           m_passStart - m_faxes[index].restSince < kSurelyAtRestMs ||
                           stamp >= m_clockAtPassStart - kWrittenLongAgoSeconds - 1;
    if (mayBeBusy && MayHoldLastTime(thing))
        m_busyFloor = std::min(m_busyFloor, stamp);
}

// The record may say at most the newest stamp met that the clock had reached, and stays below
// every file above LastTime that a writer has held from before the pass to its end, for less than
// the writer's bound.
// The program takes the share's clock to run ahead of this machine's by a lead that three entries
// the notification named as added show alike (each its creation stamp against the clock when
// its name came, which is later than when it came): at most the third largest of those measures
// in this process, and never below this machine's clock.
int64_t COracle::LeadShown() const
{
    if (m_largestNamedLeads.size() < 3)
        return 0;
    return std::max<int64_t>(m_largestNamedLeads[2], 0);
}

void COracle::NoteNamedLead(int64_t lead)
{
    std::vector<int64_t>& largest = m_largestNamedLeads;
    largest.insert(std::upper_bound(largest.begin(), largest.end(), lead, std::greater<int64_t>()), lead);
    if (largest.size() > 3)
        largest.pop_back();
}

void COracle::CheckTheRecordsBound(int64_t recorded)
{
    int64_t bound = std::min(m_newestMetInRun, m_clockAtPassStart);
    const int64_t shareClock = m_clockAtPassStart + LeadShown();
    int64_t byTheShare = std::min(m_newestMetByTheShareInRun, shareClock);
    std::string heldBelow;
    for (const auto& [name, atStart] : m_heldAtPassStart) {
        if (!m_present.count(name))
            continue;
        const Thing& thing = *m_world->Find(name);
        if (!thing.held || atStart.first != thing.writtenBy)
            continue;
        // Its writer's appends stamp it with the clock, which may lie below a stamp ahead: a listing
        // saw it at its stamp at the pass's start or at one of the clock's since, up to its last.
        const int64_t first = atStart.second;
        const int64_t highest = std::max(first, thing.Stamp());
        const bool aboveLastTime =
            first > m_lastTimeInForce && std::min(thing.Stamp(), m_clockAtPassStart) > m_lastTimeInForce;
        // Made and written more than a day before the pass, it is not looked at for a writer.
        const bool madeLongBefore = highest <= m_clockAtPassStart - kMadeLongBeforeSeconds;
        if (!aboveLastTime || madeLongBefore || !MayHoldLastTime(thing) ||
            m_passStart - thing.heldSince >= kLongestWriteSeconds * 1000)
            continue;
        byTheShare = std::min(byTheShare, highest - 1);
        if (highest - 1 < bound) {
            bound = highest - 1;
            heldBelow = ", below \"" + thing.name + "\" held by its writer";
        }
    }
    bound = std::max({ bound, m_lastTimeInForce, m_takenBackInRun });
    byTheShare = std::max(byTheShare, bound);
    m_boundOfLastPass = byTheShare;
    if (recorded == m_onDiskAtPassStart || recorded <= bound)
        return;
    if (recorded <= byTheShare)
        ++m_figures.records["recorded ahead of the clock, by the share's lead learnt from named entries"];
    else
        Report(kAboveTheFolder,
               std::to_string(recorded) + " where the folder allowed " + std::to_string(bound) + heldBelow);
}

void COracle::PassBegins()
{
    const int64_t lastPassStart = m_passStart;
    ++m_pass;
    ++m_figures.passes;
    m_inPass = true;
    m_promptShown = false;
    m_answers.clear();
    m_atFirstPrompt.clear();
    m_dueAtStart.clear();
    m_patternsAtPassStart = StandIns().patternsListed.size();
    m_askedByName = false;
    m_lookedUpByName.clear();
    m_passStart = m_world->Tick();
    m_clockAtPassStart = m_world->Clock();
    m_newestAtPassStart = INT64_MIN;
    m_newestComeBeforePrompt = INT64_MIN;
    m_metThisPass.clear();
    m_safeWhenMet.clear();
    m_heldAtPassStart.clear();
    m_lastOpened.clear();
    m_busyFloor = INT64_MAX;
    m_onDiskAtPassStart = m_onDisk;
    m_setBackSinceTheLastPass = m_clockSetBack;
    if (m_clockSetBack) {
        PassOverWhatAnUnseenSetBackStamped();
        TakeBackWithTheClock(lastPassStart);
    }
    // A LastTime ahead of the clock is taken back to it, and its second is then not known.
    m_lastTimeInForce = std::min(m_onDisk, m_clockAtPassStart);
    if (m_onDisk > m_clockAtPassStart)
        m_takenBackInRun = std::max(m_takenBackInRun, m_clockAtPassStart);
    const int64_t lastTime = m_lastTimeInForce;
    Say("pass " + std::to_string(m_pass) + " begins, LastTime " + std::to_string(lastTime));
    // The world's entries come in the same order as those present: met in step, not looked up.
    auto things = m_world->Things().begin();
    for (const auto& [name, index] : m_present) {
        Fax& fax = m_faxes[index];
        while (things != m_world->Things().end() && CaselessLess()(things->first, name))
            ++things;
        const Thing* thing = things != m_world->Things().end() && !CaselessLess()(name, things->first)
                                 ? &things->second
                                 : m_world->Find(fax.name);
        if (fax.stamp <= m_clockAtPassStart && !thing->own)
            m_newestAtPassStart = std::max(m_newestAtPassStart, fax.stamp);
        const bool listedBefore = fax.listed;
        if (IsDue(fax))
            m_dueAtStart.insert(index);
        // Most such faxes are filed away before the final look: counted once a pass would have had
        // to offer them.
        if (fax.residual == kStampedByAnUnseenSetBack && !fax.residualCounted && IsDueButForAnExcuse(fax)) {
            fax.residualCounted = true;
            ++m_figures.residuals[fax.residual];
        }
        fax.listed = true;
        if (thing->held)
            m_heldAtPassStart[name] = { thing->writtenBy, thing->Stamp() };
        MetInPass(index, *thing, false);
        // Until a pass of the new process has met them, the entries in LastTime's own second
        // cannot be told from those dealt with: what came there after the last pass is not offered.
        // A pass may put off its prompt once, for a second look at a file met first: one due only at
        // such a pass, whose next pass was killed, was never offered either.
        // The settings file never says the clock's own second is done, so only one that came with
        // an old stamp can lie there unoffered; a LastTime ahead of the clock is taken back to it
        // with that second left open.
        if (m_firstPassOfRun && fax.offer == Fax::None && fax.residual.empty() && fax.stamp == lastTime &&
            !fax.dueAtAnEndedPass && fax.cameWithOldStamp)
            fax.residual =
                fax.dueAtUnpromptedPasses == 0
                    ? "come with an old stamp in LastTime's second, at a start"
                    : "come with an old stamp in LastTime's second, at a start, its prompt put off";
        // What came while no process ran, or since a clock set back that no pass of the process
        // that ended saw, stamped at or below the LastTime that the start goes by (by that clock,
        // and maybe set on again), a start cannot tell from what was dealt with.
        if (m_firstPassOfRun && (!listedBefore || m_endedBeforeTheSetBackWasSeen) &&
            fax.restSince >= m_killedAt && fax.offer == Fax::None && fax.residual.empty() &&
            fax.stamp <= lastTime)
            fax.residual = "come while no process ran, stamped at or below LastTime by a clock set back";
    }
    // Nor can it tell a fax of that second that was away at its first pass and is put back later.
    // What the program remembers of an entry beyond LastTime it forgets once a listing no longer
    // holds the entry, so that names that come and go cost nothing: one put back later under its
    // name and stamps (from the wastebasket) is new to it again.
    for (Fax& fax : m_faxes) {
        if (fax.present || fax.offer != Fax::Certain || !fax.mayReturn.empty())
            continue;
        if (m_firstPassOfRun && fax.stamp == lastTime)
            fax.mayReturn = "put back in LastTime's second after a restart";
        else if (fax.stamp >= lastTime)
            fax.mayReturn = "put back at or after LastTime, once a listing did not hold it";
    }
    m_inFirstPassOfRun = m_firstPassOfRun;
    m_firstPassOfRun = false;
}

// Whether a prompt may be for it: not offered yet, or allowed to come again, and safe now or when
// the listing may have met it (swapped since for a program); one gone may have been met while it
// was there.
bool COracle::MayBeOfferedNow(size_t index) const
{
    const Fax& fax = m_faxes[index];
    if (!fax.present)
        return true;
    const bool safe = IsSafe(*m_world->Find(fax.name)) || m_safeWhenMet.count(index);
    return safe && (fax.offer != Fax::Certain || !fax.mayReturn.empty());
}

void COracle::Prompted(int answer)
{
    Refresh();
    ++m_figures.prompts;
    Say("prompt, answered " + std::to_string(answer));
    // Only a prompt that could not be shown is asked again.
    if (m_promptShown && m_answers.back() != -1)
        Report(kSecondPrompt,
               "after the answer " + std::to_string(m_answers.back()) + " in pass " + std::to_string(m_pass));
    if (!m_promptShown && std::none_of(m_metThisPass.begin(), m_metThisPass.end(),
                                       [&](size_t index) { return MayBeOfferedNow(index); }))
        Report(kEmptyPrompt, "in pass " + std::to_string(m_pass) + ", " +
                                 std::to_string(m_metThisPass.size()) + " entries met, none new");
    if (!m_promptShown) {
        m_promptShown = true;
        SeeWhatThePromptWasFor();
        for (const auto& [name, index] : m_present)
            m_atFirstPrompt.push_back(index);
    }
    m_answers.push_back(answer);
}

// While a flood is worked through, the pass that a change wakes may ask about what the
// notification named as come before it lists the folder, and leave the listing to the next pass:
// its prompt is for those entries alone, as the program found them by their names, and not for
// one stamped ahead of the clock, which it leaves to the listing that remembers it. Whatever else
// is due is offered by a later pass that lists.
void COracle::SeeWhatThePromptWasFor()
{
    const std::vector<std::string>& patterns = StandIns().patternsListed;
    const std::string folder = kWatchedDir;
    m_askedByName = true;
    for (size_t i = m_patternsAtPassStart; i < patterns.size(); ++i) {
        if (patterns[i] == kSearchPattern)
            m_askedByName = false;
        else if (patterns[i].compare(0, folder.size(), folder) == 0)
            m_lookedUpByName.insert(Upper(patterns[i].substr(folder.size())));
    }
}

bool COracle::IsForThePrompt(const Fax& fax) const
{
    return !m_askedByName || (m_lookedUpByName.count(Upper(fax.name)) && fax.stamp <= m_clockAtPassStart);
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
        // One stamped ahead of the clock is at rest only once a second look has seen it so, which
        // the program may still be waiting for: shown in the folder meanwhile, it is opened then.
        if (!IsDue(fax) || fax.stamp > m_clockAtPassStart) {
            fax.offer = Fax::Maybe;
            continue;
        }
        ++m_figures.offered;
        fax.offer = Fax::Certain;
        fax.offerPass = m_pass;
        fax.offerRun = m_run;
        fax.offerClock = m_clockAtPassStart;
        fax.offerPassKilled = false;
        // Those whose own prompt could not be shown stay new to the program, the folder opened or not.
        fax.mayReturn = std::find(m_answers.begin(), m_answers.end(), -1) != m_answers.end()
                            ? "its own prompt not shown, shown in the folder opened past the bound"
                            : "";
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
    // One listing, in name order as NTFS gives it, opens them.
    if (!m_lastOpened.empty() && Upper(name) <= m_lastOpened)
        Report(kOutOfOrder, "\"" + name + "\" after \"" + m_lastOpened + "\"");
    m_lastOpened = Upper(name);
    if (!IsSafe(*thing)) {
        Report(kDangerous, (thing->folder ? "folder " : "file ") + Name(*fax) + " at " + path);
        return;
    }
    const bool heldPastBound =
        thing->held && m_world->Tick() - thing->heldSince >= kLongestWriteSeconds * 1000;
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
    // Made and written more than a day before the pass, a file is not looked at for a writer: one
    // still held so long after its stamps is opened as it is.
    const bool madeLongBefore = thing->held && thing->Stamp() <= m_clockAtPassStart - kMadeLongBeforeSeconds;
    if (madeLongBefore)
        ++m_figures.residuals["held, made and written over a day before the pass, opened as it was"];
    if (((thing->held && !heldPastBound) || thing->appending) && !madeLongBefore) {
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
        // A LastTime that a lead of the share's clock took ahead of this machine's is taken back to
        // it once the lead is no longer shown, and what lies between is new again.
        else if (fax->offerRun == m_run && fax->mayReturn.empty() && fax->stamp > m_clockAtPassStart &&
                 fax->stamp <= m_aheadInMemory)
            ++m_figures.duplicates["ahead of the clock, below a LastTime taken back to it"];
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
    fax->offerClock = m_clockAtPassStart;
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
    else if (m_inMemory != INT64_MIN && lastTimeInMemory < m_inMemory && m_inMemory > m_clockAtPassStart &&
             lastTimeInMemory >= m_clockAtPassStart)
        ++m_figures.records["LastTime ahead of the clock by a lead no longer shown, taken back to the clock"];
    else if (m_inMemory != INT64_MIN && lastTimeInMemory < m_inMemory)
        Report(kBack,
               "in memory from " + std::to_string(m_inMemory) + " to " + std::to_string(lastTimeInMemory));
    CheckTheRecordsBound(recorded);
    // A LastTime ahead of the clock (by a lead of the share's clock that a restarted process has
    // not learnt) is taken back to it, and recorded so at once: as every record, the file then
    // leaves the clock's own second open and says the second before.
    m_recorded = std::max(m_recorded, std::min(recorded, m_clockAtPassStart - 1));
    m_inMemory = lastTimeInMemory;
    if (lastTimeInMemory > m_clockAtPassStart)
        m_aheadInMemory = std::max(m_aheadInMemory, lastTimeInMemory);
    // The file may lag the LastTime the process goes by (the clock's own second, a file being
    // written); as far as the folder allowed, that is the limit.
    m_inForceInMemory = std::max(m_inForceInMemory, std::min(lastTimeInMemory, m_boundOfLastPass));

    // Answered other than "Anzeigen", a prompt offers what it covers without a sign of it: what was
    // surely due is offered; what was there may have been. After an unshown prompt that was asked
    // again, "Anzeigen" leaves the same doubt about what came before.
    const bool undecided = std::find(m_answers.begin(), m_answers.end(), -1) != m_answers.end();
    // A pass whose prompts could none be shown has offered nothing.
    const bool noneShown =
        std::all_of(m_answers.begin(), m_answers.end(), [](int answer) { return answer == -1; });
    if (m_promptShown && !noneShown && (m_answers.back() != 1 || undecided)) {
        for (size_t index : m_atFirstPrompt) {
            Fax& fax = m_faxes[index];
            if (fax.offer != Fax::None || !IsForThePrompt(fax))
                continue;
            // The entries whose own prompt could not be shown stay new: which they were, only
            // the program knows.
            if (m_answers.back() != 1 && !undecided && m_dueAtStart.count(index)) {
                fax.offer = Fax::Certain;
                fax.offerPass = m_pass;
                fax.offerRun = m_run;
                fax.offerClock = m_clockAtPassStart;
                fax.offerClock = m_clockAtPassStart;
                fax.offerPassKilled = false;
                ++m_figures.offered;
                // A clock set back since the last pass can make one that pass took for written
                // long ago one of the last minute, which is at rest only once a second look has
                // seen it so: the prompt may have come before that look, and a later one offer it.
                if (m_setBackSinceTheLastPass && fax.stamp >= m_clockAtPassStart - kWrittenLongAgoSeconds)
                    fax.mayReturn = "the clock set back to within a minute of its stamp, its prompt maybe "
                                    "before its second look";
            } else {
                fax.offer = Fax::Maybe;
            }
        }
    }
    for (const auto& [name, index] : m_present) {
        Fax& fax = m_faxes[index];
        if (fax.restSince < m_passStart)
            ++fax.quietPasses;
        // A pass whose prompts could none be shown leaves its entries new for the next that can
        // show one, and that one may put off its prompt again.
        if (m_promptShown && noneShown)
            fax.dueAtUnpromptedPasses = 0;
        else if (m_dueAtStart.count(index) &&
                 (m_promptShown ? IsForThePrompt(fax) : ++fax.dueAtUnpromptedPasses > 1))
            fax.dueAtAnEndedPass = true;
    }
    // A clock behind where it was as the pass began was set back while the pass ran: from here the
    // program tells how far back it can have stamped since (a second lower here, as the two look
    // at the clock a moment apart), as a clock set on before the next pass would hide it then.
    const int64_t clock = m_world->Clock();
    m_earliestForASetBackInPass =
        clock < m_clockAtPassStart ? clock - (m_world->Tick() - m_passStart + 999) / 1000 - 1 : INT64_MAX;
    m_completedInRun = true;
    m_busyFloorOfOneBefore = m_busyFloorOfLast;
    m_busyFloorOfLast = m_busyFloor;
    m_clockAtOneBeforeCompleted = m_clockAtLastCompleted;
    m_clockAtLastCompleted = m_clockAtPassStart;
    m_inPass = false;
    m_inFirstPassOfRun = false;
}

void COracle::Killed(bool duringAPass)
{
    ++m_figures.restarts;
    // A process that never began a pass listed nothing: what came before it is still unlisted.
    // Nor did one that ended before a pass saw the clock set back: what came since, stamped by
    // that clock, a start cannot tell from what was dealt with.
    if (!m_firstPassOfRun) {
        m_killedAt = m_clockSetBack ? m_setBackAt : m_world->Tick();
        m_endedBeforeTheSetBackWasSeen = m_clockSetBack;
    }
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
    // The new process takes a LastTime ahead of the clock back to it: that covers nothing beyond.
    const int64_t lastTime = std::min(ReadLastTime(m_settingsPath), m_world->Clock());
    for (Fax& fax : m_faxes) {
        fax.quietPasses = 0;
        // What the notification named the new process does not know: it goes by stamps.
        if (fax.named && fax.offer == Fax::None && fax.residual.empty() && fax.stamp <= lastTime)
            fax.residual = "named as it came, the process ended before a pass offered it";
        fax.named = false;
        if (fax.offer != Fax::Certain || (!m_completedInRun && !fax.offerPassKilled))
            continue;
        if (fax.stamp <= lastTime)
            fax.mayReturn.clear();
        else if (fax.offerPassKilled)
            fax.mayReturn = "a kill between its offer and the record";
        // Of the last two passes, one recorded: a pass puts off its prompt and its record once in a
        // row at most.
        else if (fax.stamp > std::min(m_clockAtLastCompleted, m_clockAtOneBeforeCompleted))
            fax.mayReturn = "stamped ahead of the clock";
        // The settings file leaves the clock's second of a pass open until a later pass records;
        // a pass that puts off its prompt records nothing.
        else if (fax.stamp >= fax.offerClock)
            fax.mayReturn = "in the clock's second at its offer, stopped before a later record";
        // LastTime was held below it by a file still being written at the last pass that recorded.
        else if (fax.stamp >= std::min(m_busyFloorOfLast, m_busyFloorOfOneBefore))
            fax.mayReturn = "a file stamped at or below it busy at the restart";
        // Otherwise a reason found at an earlier restart stands until a record covers the fax: a
        // pass of the new process that only looked, or was killed, has recorded nothing since.
    }
    Say("started again, LastTime " + std::to_string(lastTime));
    ++m_run;
    m_firstPassOfRun = true;
    m_completedInRun = false;
    m_inMemory = INT64_MIN;
    m_inForceInMemory = INT64_MIN;
    m_newestMetInRun = INT64_MIN;
    m_newestMetByTheShareInRun = INT64_MIN;
    m_largestNamedLeads.clear();
    m_aheadInMemory = INT64_MIN;
    m_takenBackInRun = INT64_MIN;
    m_busyFloorOfLast = INT64_MAX;
    m_busyFloorOfOneBefore = INT64_MAX;
    m_clockAtOneBeforeCompleted = INT64_MAX;
}

void COracle::Final()
{
    for (const auto& [name, index] : m_present) {
        const Fax& fax = m_faxes[index];
        const Thing* thing = m_world->Find(fax.name);
        if (!IsSafe(*thing) || fax.offer != Fax::None || fax.residualCounted)
            continue;
        if (!fax.residual.empty())
            ++m_figures.residuals[fax.residual];
        else if (CannotBeOpened(*thing))
            ++m_figures.residuals["a folder named with a trailing dot or blank, which the shell cannot open"];
        else
            Report(kLost, Name(fax) + " never offered");
    }
}
