#include "World.h"

#include "platform/host/StandIns.h"

#include <algorithm>
#include <cstdio>

const char* const kWatchedDir = "C:\\Faxe\\";
const char* const kSearchPattern = "C:\\Faxe\\*";

namespace {

std::string Upper(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(CaselessLess::Upper(c));
    return name;
}

// The stamps go in as they are; they convert to whatever width the listing holds.
FindData EntryOf(const Thing& thing)
{
    FindData entry{};
    entry.attrib = thing.folder ? 0x10 : 0x20;
    entry.time_write = thing.write;
    entry.time_create = thing.create;
    entry.time_access = thing.write;
    entry.size = thing.size;
    std::snprintf(entry.name, sizeof entry.name, "%s", thing.name.c_str());
    return entry;
}

std::wstring Wide(const std::string& name) { return std::wstring(name.begin(), name.end()); }

std::vector<FindData>& Listing() { return StandIns().listings[kSearchPattern]; }

std::vector<FindData>::iterator InListing(const std::string& name)
{
    std::vector<FindData>& entries = Listing();
    return std::find_if(entries.begin(), entries.end(),
                        [&](const FindData& entry) { return name == entry.name; });
}

} // namespace

CWorld::CWorld(const Script& script, CWorldWatcher& watcher, std::function<int64_t()> lastTimeOnDisk)
    : m_script(script), m_watcher(watcher), m_lastTimeOnDisk(std::move(lastTimeOnDisk))
{
    const int64_t before = script.clockAtStart - 9000;
    const auto dotFolder = [&](const char* name) {
        Thing folder;
        folder.name = name;
        folder.folder = true;
        folder.write = folder.create = before;
        return EntryOf(folder);
    };
    Listing() = { dotFolder("."), dotFolder("..") };
    for (const Event& event : script.events) {
        if (event.what == Event::Answer)
            m_answers.push_back(&event);
        else if (event.tick < script.endTick)
            Schedule(event.tick, &event, Act::Scripted);
    }
}

int64_t CWorld::Tick() const { return StandIns().ticks; }

int64_t CWorld::ClockAt(int64_t tick) const
{
    int64_t clock = m_script.clockAtStart + tick / 1000;
    for (const auto& [setAt, seconds] : m_clockSets)
        if (setAt <= tick)
            clock += seconds;
    return clock;
}

// Set at the moment it is played, so that the clock the program reads and the one the oracle goes
// by never differ.
void CWorld::SetClock(const Event& event)
{
    const int64_t before = Clock();
    m_clockSets.push_back({ Tick(), event.stampSeconds });
    m_watcher.ClockSet(before, Clock());
}

void CWorld::AdvanceBy(int64_t ms) { StandIns().ticks += static_cast<DWORD>(ms); }

void CWorld::Schedule(int64_t tick, const Event* event, Act::Step step)
{
    const Moment moment = step == Act::Scripted ? event->moment : Moment::Any;
    m_pending[moment].insert({ tick, m_order++, event, step });
}

bool CWorld::Play(Moment moment, int64_t& restartMs)
{
    std::set<Act>& any = m_pending[Moment::Any];
    std::set<Act>& atMoment = m_pending[moment];
    for (;;) {
        const bool anyDue = !any.empty() && any.begin()->tick <= Tick();
        const bool momentDue = moment != Moment::Any && !atMoment.empty() && atMoment.begin()->tick <= Tick();
        if (!anyDue && !momentDue)
            return false;
        std::set<Act>& from = anyDue && (!momentDue || *any.begin() < *atMoment.begin()) ? any : atMoment;
        const Act act = *from.begin();
        from.erase(from.begin());
        if (Do(act, moment, restartMs))
            return true;
    }
}

// Scripted events of a moment happen when the program gets there, at its time; the others at theirs.
bool CWorld::Do(const Act& act, Moment moment, int64_t& restartMs)
{
    const int64_t tick = act.step == Act::Scripted && act.event->moment != Moment::Any ? Tick() : act.tick;
    const Event& event = *act.event;
    switch (act.step) {
    case Act::Append:
    case Act::LastAppend:
        Append(event, tick, act.step == Act::LastAppend);
        return false;
    case Act::LetGo:
        LetGo(event, tick);
        return false;
    case Act::Scripted:
        break;
    }
    ++m_eventsPlayed;
    switch (event.what) {
    case Event::Arrive:
        Arrive(event, tick);
        break;
    case Event::Delete:
        Remove(event.name);
        break;
    case Event::Rename: {
        const Thing* thing = Find(event.name);
        // A file open for writing cannot be renamed; nor can anything onto a name that is taken.
        if (!thing || thing->held || thing->appending || Find(event.newName))
            break;
        Thing renamed = *thing;
        const bool named = GivesNames();
        Remove(event.name, false);
        renamed.name = event.newName;
        renamed.named = named;
        renamed.renamedFrom = event.name;
        Put(renamed, true,
            { { NotifiedName::RenamedFrom, Wide(event.name) },
              { NotifiedName::RenamedTo, Wide(event.newName) } });
        m_watcher.Appeared(renamed, tick);
        break;
    }
    case Event::Overflow:
        m_namelessUntil = std::max(m_namelessUntil, tick + event.writeMs);
        Changed();
        break;
    case Event::Swap: {
        const Thing* thing = Find(event.name);
        if (!thing || thing->held || thing->appending)
            break;
        Thing swapped = *thing;
        swapped.folder = !swapped.folder;
        swapped.size = swapped.folder ? 0 : 1000;
        Put(swapped, false);
        m_watcher.Swapped(swapped, tick);
        break;
    }
    case Event::ClockSet:
        SetClock(event);
        break;
    case Event::Kill:
        restartMs = event.restartMs;
        (void)moment;
        return true;
    case Event::Answer:
        break;
    }
    return false;
}

void CWorld::Arrive(const Event& event, int64_t tick)
{
    Thing thing;
    thing.name = event.name;
    thing.folder = event.kind == Kind::Folder || event.kind == Kind::ProgramNamedFolder;
    int64_t stamp = ClockAt(tick);
    switch (event.stamp) {
    case Stamp::Now:
        break;
    case Stamp::InLastTimesSecond:
        stamp = m_lastTimeOnDisk();
        break;
    case Stamp::BehindLastTime:
        stamp = m_lastTimeOnDisk() - event.stampSeconds;
        break;
    case Stamp::Ahead:
        stamp += event.stampSeconds;
        break;
    case Stamp::In2040:
        stamp = kSeconds2040;
        break;
    case Stamp::Moved:
        stamp -= event.stampSeconds;
        break;
    }
    thing.write = event.olderStamp == 1 ? stamp - event.olderSeconds : stamp;
    thing.create = event.olderStamp == 2 ? stamp - event.olderSeconds : stamp;
    thing.size = thing.folder ? 0 : event.writer == Writer::None ? 1000 : 10;
    thing.own = IsOwnName(thing.name);
    if (event.writer != Writer::None && !thing.folder) {
        thing.writtenBy = &event;
        thing.held = event.writer == Writer::Holds;
        thing.heldSince = tick;
        thing.appending = event.writeMs >= event.gapMs;
        for (int64_t at = tick + event.gapMs; at <= tick + event.writeMs; at += event.gapMs) {
            Schedule(at, &event, at + event.gapMs > tick + event.writeMs ? Act::LastAppend : Act::Append);
            NotifyAt(at);
        }
        if (thing.held)
            Schedule(tick + event.holdMs, &event, Act::LetGo);
    }
    // Written anew under a name that is there, it keeps its place in the folder.
    const Thing* before = Find(thing.name);
    if (before)
        m_watcher.Disappeared(*before);
    thing.named = !before && GivesNames();
    Put(thing, !before);
    m_watcher.Appeared(thing, tick);
}

void CWorld::Append(const Event& arrival, int64_t tick, bool last)
{
    auto found = m_things.find(arrival.name);
    if (found == m_things.end() || found->second.writtenBy != &arrival || !found->second.appending)
        return;
    m_watcher.Disappeared(found->second);
    Thing thing = found->second;
    thing.write = ClockAt(tick);
    thing.size += 100;
    thing.appending = !last;
    thing.named = false; // written to, not come
    Put(thing, false);
    m_watcher.Appeared(thing, tick);
}

void CWorld::LetGo(const Event& arrival, int64_t tick)
{
    auto found = m_things.find(arrival.name);
    if (found == m_things.end() || found->second.writtenBy != &arrival || !found->second.held)
        return;
    Thing thing = found->second;
    thing.held = false;
    Put(thing, false);
    m_watcher.Released(thing, tick);
}

void CWorld::Remove(const std::string& name, bool notify)
{
    auto found = m_things.find(name);
    if (found == m_things.end())
        return;
    m_watcher.Disappeared(found->second);
    const auto entry = InListing(found->second.name);
    if (entry != Listing().end())
        Listing().erase(entry);
    const bool held = found->second.held;
    m_goneThisPass.insert(found->first);
    m_things.erase(found);
    if (held)
        SyncBeingWritten();
    if (notify)
        Changed({ { NotifiedName::Removed, Wide(name) } });
}

// A new entry takes its place in name order, also in a listing that is running; a changed one is
// changed where it is, and a running listing that has read ahead delivers what it read.
void CWorld::Put(const Thing& thing, bool isNew, std::vector<NotifiedName> names)
{
    Thing& put = m_things[Upper(thing.name)];
    const bool heldBefore = put.held;
    put = thing;
    if (isNew && m_goneThisPass.count(Upper(thing.name))) {
        // Back under a name that went during this pass: a running listing that read the name
        // ahead delivers it once, as the folder holds one entry of a name.
        std::vector<FindData>& entries = Listing();
        const std::string name = Upper(thing.name);
        const auto place = std::find_if(entries.begin() + 2, entries.end(),
                                        [&](const FindData& entry) { return Upper(entry.name) > name; });
        entries.insert(place, EntryOf(thing));
    } else if (isNew) {
        ArriveWhileListing(kSearchPattern, EntryOf(thing));
    } else {
        const auto entry = InListing(thing.name);
        if (entry != Listing().end())
            *entry = EntryOf(thing);
    }
    if (heldBefore || thing.held)
        SyncBeingWritten();
    if (isNew && names.empty())
        names.push_back({ NotifiedName::Added, Wide(thing.name) });
    Changed(isNew ? std::move(names) : std::vector<NotifiedName>());
}

// A change while the program is not waiting ends its next wait at once.
// A change to come, for the waits of the pass now running.
void CWorld::NotifyAt(int64_t tick)
{
    if (!m_script.watchable)
        return;
    std::deque<HostStandIns::Change>& changes = StandIns().changes;
    const auto place = std::find_if(changes.begin(), changes.end(),
                                    [&](const HostStandIns::Change& change) { return change.atTick > tick; });
    changes.insert(place, { static_cast<DWORD>(tick), false });
}

// The notification names what came where the folder gives names, unless it ran over; it names
// nothing to a program that is not watching.
bool CWorld::GivesNames() const
{
    return m_script.watchable && m_script.names && Tick() >= m_namelessUntil && StandIns().openWatches > 0;
}

void CWorld::Changed(std::vector<NotifiedName> names)
{
    if (!m_script.watchable)
        return;
    if (!GivesNames())
        names.clear();
    // After those that came before it and have not been taken yet: the notification gives its
    // names in the order the folder changed, so a rename comes after the arrival of its old name.
    std::deque<HostStandIns::Change>& changes = StandIns().changes;
    const auto place = std::find_if(changes.begin(), changes.end(), [&](const HostStandIns::Change& change) {
        return static_cast<int32_t>(change.atTick - static_cast<DWORD>(Tick())) > 0;
    });
    changes.insert(place, { static_cast<DWORD>(Tick()), false, std::move(names) });
}

void CWorld::SyncBeingWritten()
{
    std::vector<std::string>& names = StandIns().beingWritten;
    names.clear();
    for (const auto& [key, thing] : m_things)
        if (thing.held)
            names.push_back(thing.name);
}

void CWorld::ScheduleChanges()
{
    m_goneThisPass.clear();
    std::deque<HostStandIns::Change>& changes = StandIns().changes;
    // What came already the notification keeps, with its names, for the program to take.
    changes.erase(std::remove_if(changes.begin(), changes.end(),
                                 [&](const HostStandIns::Change& change) { return change.atTick > Tick(); }),
                  changes.end());
    if (!m_script.watchable)
        return;
    // Each change to come is after all that came: those are kept in the order they came, and the
    // ones to come sorted by their ticks.
    std::vector<int64_t> toCome;
    const auto notify = [&](int64_t tick) {
        if (tick > Tick())
            toCome.push_back(tick);
    };
    for (const Act& act : m_pending[Moment::Any]) {
        const Event& event = *act.event;
        if (act.step == Act::Scripted && (event.what == Event::Kill || event.what == Event::ClockSet))
            continue;
        notify(act.tick);
        // A writer that is yet to come appends during the waits as well: each write is a change.
        if (act.step == Act::Scripted && event.what == Event::Arrive && event.writer != Writer::None)
            for (int64_t at = act.tick + event.gapMs; event.gapMs > 0 && at <= act.tick + event.writeMs;
                 at += event.gapMs)
                notify(at);
    }
    std::sort(toCome.begin(), toCome.end());
    for (const int64_t tick : toCome)
        changes.push_back({ static_cast<DWORD>(tick), false });
}

Event CWorld::NextAnswer()
{
    if (m_calm || m_answers.empty()) {
        Event show;
        show.what = Event::Answer;
        show.answer = 1;
        show.thinkMs = 1000;
        return show;
    }
    const Event answer = *m_answers.front();
    m_answers.pop_front();
    ++m_eventsPlayed;
    return answer;
}

void CWorld::CalmDown()
{
    m_calm = true;
    m_pending.clear();
    m_answers.clear();
    std::vector<Thing> busy;
    for (const auto& [key, thing] : m_things)
        if (thing.held || thing.appending)
            busy.push_back(thing);
    for (Thing thing : busy) {
        if (thing.appending) {
            m_watcher.Disappeared(thing);
            thing.write = Clock();
            thing.size += 100;
            thing.named = false;
            thing.appending = false;
            thing.held = false;
            Put(thing, false);
            m_watcher.Appeared(thing, Tick());
        } else {
            thing.held = false;
            Put(thing, false);
            m_watcher.Released(thing, Tick());
        }
    }
}

const char* const kSettingsName = "Velkaron.vlk";

// The settings file's name, or one of its temporaries' ("Velkaron.vlk.<number>.tmp").
bool CWorld::IsOwnName(const std::string& name) const
{
    const std::string settings = Upper(kSettingsName);
    const std::string upper = Upper(name);
    const bool temporary = upper.size() > settings.size() + 4 && upper.rfind(settings + ".", 0) == 0 &&
                           upper.compare(upper.size() - 4, 4, ".TMP") == 0;
    return m_script.settingsInFolder && (upper == settings || temporary);
}

// Written at the last record before this start: a LastTime ahead of the clock by a clock that was
// ahead then.
void CWorld::PutTheSettingsFile()
{
    Thing settings;
    settings.name = kSettingsName;
    settings.own = true;
    settings.size = 200;
    settings.write = settings.create = std::max(m_script.clockAtStart - 60, m_script.lastTimeAtStart + 1);
    Put(settings, true);
    m_watcher.Appeared(settings, Tick());
}

// The temporary is made, written and renamed onto the settings file while no listing runs: the
// folder shows only the settings file written anew, and the notification names each step.
void CWorld::SettingsFileReplaced(const std::string& temporaryPath)
{
    const std::string temporary = temporaryPath.substr(temporaryPath.find_last_of("\\/") + 1);
    const auto found = m_things.find(Upper(kSettingsName));
    if (found == m_things.end())
        return;
    m_watcher.Disappeared(found->second);
    Thing settings = found->second;
    settings.write = settings.create = Clock();
    m_things[Upper(kSettingsName)] = settings;
    const auto entry = InListing(settings.name);
    if (entry != Listing().end())
        *entry = EntryOf(settings);
    m_watcher.Appeared(settings, Tick());
    Changed({ { NotifiedName::Added, Wide(temporary) },
              { NotifiedName::RenamedFrom, Wide(temporary) },
              { NotifiedName::RenamedTo, Wide(kSettingsName) } });
}

const Thing* CWorld::Find(const std::string& name) const
{
    const auto found = m_things.find(name);
    return found == m_things.end() ? nullptr : &found->second;
}
