/*
 * Turns a seed into a script of events for a simulated fax folder, and turns scripts into text and
 * back. GenerateScript lets one CScriptMaker fill a single m_script in two steps: Make draws the
 * settings and the main events, then AddWhatOfficesDo appends rarer ones and needs the endTick
 * that Make has set. Each draw moves its random stream on, so a draw added, dropped or moved
 * changes what the later draws of that seed yield. Events stand in the order they were drawn, not
 * in the order of their ticks. Save writes Describe's prose as "# " lines and then tab-separated
 * fields; Load reads the fields alone, so both must name the same ones.
 */
#include "Script.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// The generator's own arithmetic, so that a seed makes the same script with every library.
class CRandom {
public:
    explicit CRandom(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next()
    {
        // The steps of SplitMix64. Unsigned 64-bit sums and products wrap by the language's rules,
        // so the result does not depend on the compiler or the platform.
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Yields 0 to bound - 1. A bound of zero or less yields 0 without drawing, so such a call
    // leaves the stream where it was.
    int64_t Below(int64_t bound)
    {
        return bound <= 0 ? 0 : static_cast<int64_t>(Next() % static_cast<uint64_t>(bound));
    }
    // Both ends are included: Between(2, 20) asks for Below(19), 0 to 18, and adds 2.
    int64_t Between(int64_t low, int64_t high) { return low + Below(high - low + 1); }
    bool Percent(int percent) { return Below(100) < percent; }
    // Takes an array by reference, so that a braced list can be passed as it stands. Such a list
    // lives only until the end of the caller's full expression: copy the value, do not keep the
    // reference. An entry listed twice is picked twice as often.
    template <typename T, size_t N> const T& Pick(const T (&choices)[N]) { return choices[Below(N)]; }

private:
    uint64_t m_state;
};

// Picked by index, here and in the table below: adding, dropping or moving an entry changes the
// names that existing seeds make. Each program name goes to snprintf as a format with one int, so
// it must hold exactly one %d.
const char* const kFaxTypes[] = { ".tif", ".pdf", ".png", ".txt", ".jpg" };
// Names of programs and scripts, one of them only once Windows drops its trailing dot and blank.
const char* const kProgramNames[] = { "setup%d.exe", "Rechnung%d.pdf.exe", "start%d.bat",    "link%d.lnk",
                                      "skript%d.js", "Rechnung%d",         "tarnung%d.exe. " };

// Builds one script for one seed. Use it once: the events, the names in m_arrived and the counter
// m_names pile up in the members and are not reset.
class CScriptMaker {
public:
    explicit CScriptMaker(uint64_t seed) : m_random(seed) {}

    const Script& Made() const { return m_script; }

    Script Make(uint64_t seed)
    {
        m_script.seed = seed;
        m_script.checkTime = static_cast<int>(m_random.Pick({ 1, 2, 5, 30 }));
        // The second draw happens only where the folder is watchable, as && stops before it; names
        // without notifications therefore cannot occur.
        m_script.watchable = m_random.Percent(60);
        m_script.names = m_script.watchable && m_random.Percent(75);
        // Some offices' clocks are past 2038, where 32 bits no longer hold a time stamp; some starts
        // find LastTime ahead of the clock, which was set back while the program was not running.
        m_script.clockAtStart = m_random.Percent(10) ? kClockPast2038 : kClockAtStart;
        const int64_t clock = m_script.clockAtStart;
        // One roll decides among three starts: 0 to 19 gives no LastTime (0), 20 to 27 one ahead
        // of the clock by a second, an hour or a day, and the other 72 in a hundred one that lies
        // 1 second to a day behind it.
        const int64_t last = m_random.Below(100);
        m_script.lastTimeAtStart = last < 20   ? 0
                                   : last < 28 ? clock + m_random.Pick({ 1, 3600, 86400 })
                                               : clock - m_random.Between(1, 86400);
        m_script.endTick = m_random.Between(2, 20) * 60000;
        const int64_t end = m_script.endTick;

        for (int64_t i = m_random.Below(6); i > 0; --i)
            AlreadyThere();
        const int64_t meanGap = m_random.Pick({ 5000, 20000, 90000 });
        // The step is 1 to 2 * meanGap ms, so about meanGap on average: with 20000, from 1 to
        // 40000. The 1 keeps the loop moving when the draw is 0.
        for (int64_t t = m_random.Below(meanGap); t < end; t += 1 + m_random.Below(2 * meanGap)) {
            if (m_random.Percent(15)) {
                // A burst: 2 to 12 arrivals within spread ms of t, or all in the same tick where
                // spread is 0. One that starts just before the end can reach a little past
                // endTick.
                const int64_t count = m_random.Between(2, 12);
                const int64_t spread = m_random.Pick({ 0, 900, 3000 });
                for (int64_t i = 0; i < count; ++i)
                    Arrival(t + m_random.Below(spread + 1));
            } else {
                Arrival(t);
            }
        }
        // At most one change for each minute of the script: an end of 120000 ms gives 0 to 2. This
        // has to follow the arrivals, as it picks its names from m_arrived.
        for (int64_t i = m_random.Below(end / 60000 + 1); i > 0; --i)
            ChangeOfAnExistingName(m_random.Below(end));
        for (int64_t i = m_random.Below(end / 120000 + 1); i > 0; --i) {
            Event overflow = At(Event::Overflow, m_random.Below(end));
            overflow.moment = Moment::Any;
            // For an overflow writeMs is not a writer's time but how long the notification names
            // nothing.
            overflow.writeMs = m_random.Pick({ 500, 5000, 60000 });
            m_script.events.push_back(overflow);
        }
        // Logoff or a kill in the second a pass recorded, a fax stamped in it arriving just before.
        for (int64_t i = m_random.Below(3); i > 0; --i) {
            const int64_t tick = m_random.Below(end);
            if (m_random.Percent(70)) {
                Event fax = At(Event::Arrive, tick);
                fax.moment = Moment::AfterPass;
                fax.name = FreshName(Kind::Fax);
                // Pushed directly before its kill. The loop over the planned events further down
                // knows the pair by this adjacency, so nothing may be pushed between the two.
                m_script.events.push_back(fax);
                m_arrived.push_back(fax);
            }
            Event kill = At(Event::Kill, tick);
            kill.moment = Moment::AfterPass;
            kill.restartMs = m_random.Pick({ 0, 2000, 60000 });
            m_script.events.push_back(kill);
        }
        const int64_t killEvery = m_random.Pick({ 60000, 240000, 1000000000 });
        // Counts down to 0 inclusive, and the round at 0 happens only three times in ten. With an
        // end of 300000 and killEvery 60000 that is five kills and perhaps a sixth; with
        // 1000000000 the division gives 0, so there is at most one.
        for (int64_t i = end / killEvery; i >= 0; --i) {
            if (i == 0 && !m_random.Percent(30))
                break;
            Event kill = At(Event::Kill, m_random.Below(end));
            kill.restartMs = m_random.Pick({ 0, 2000, 60000 });
            m_script.events.push_back(kill);
        }
        for (int64_t i = m_random.Between(1, 40); i > 0; --i) {
            Event answer;
            answer.what = Event::Answer;
            const int64_t roll = m_random.Below(100);
            // 55 in a hundred answer "Anzeigen" (1), 30 "Ignorieren" (2), and for 15 the prompt is
            // not shown (-1). The last takes no time to think and draws none.
            answer.answer = roll < 55 ? 1 : roll < 85 ? 2 : -1;
            answer.thinkMs = answer.answer == -1 ? 0 : m_random.Pick({ 300, 2000, 15000, 60000 });
            m_script.events.push_back(answer);
        }
        // At times a sub-folder is made while the pass before such a kill lists: it counts in the
        // pass's own second (no writer is looked for), so that the pass records the second it runs
        // in. Drawn last, so that the rest of each seed's world stays as it was.
        const size_t planned = m_script.events.size();
        for (size_t i = 0; i < planned; ++i) {
            // A copy, not a reference: the push_back below may move the vector's storage while the
            // kill's tick is still needed.
            const Event kill = m_script.events[i];
            // At never yields AfterPass, so a kill with that moment is one of those planned above.
            // The entry before it must have it too: its fax, or another such kill. The 50 percent
            // are drawn last and only for kills that qualify.
            if (kill.what != Event::Kill || kill.moment != Moment::AfterPass || i == 0 ||
                m_script.events[i - 1].moment != Moment::AfterPass || !m_random.Percent(50))
                continue;
            Event folder = At(Event::Arrive, kill.tick);
            folder.moment = Moment::Listing;
            folder.kind = Kind::Folder;
            folder.name = FreshName(Kind::Folder);
            m_script.events.push_back(folder);
            m_arrived.push_back(folder);
        }
        return m_script;
    }

    // What offices do beyond the faxes, drawn from a random stream of their own so that a seed's
    // other events stay as they were before these worlds were added.
    void AddWhatOfficesDo(uint64_t seed)
    {
        CRandom office(seed ^ 0x0FF1CE0FF1CEull);
        if (office.Percent(20))
            SettingsInTheFolder(office);
        if (office.Percent(15))
            ClockSetWhileRunning(office);
        // Two seeds in a thousand. The three worlds share this stream, so a further one belongs
        // after this line; put earlier, its draws would shift those of the worlds behind it.
        if (office.Below(1000) < 2)
            ThousandsOfEntries(office);
    }

private:
    // Velkaron.exe kept in the fax folder: beside the settings file that the program writes there,
    // temporaries of it are left by a write that was cut off, or are being written by the
    // Velkaron that a newer start replaces.
    void SettingsInTheFolder(CRandom& office)
    {
        m_script.settingsInFolder = true;
        for (int64_t i = office.Below(4); i > 0; --i) {
            Event temporary;
            // Three in ten are there from tick 0, as if left by an earlier run; the others turn up
            // at some tick before the end.
            temporary.tick = office.Percent(30) ? 0 : office.Below(m_script.endTick);
            temporary.kind = Kind::Program;
            temporary.name = "Velkaron.vlk." + std::to_string(office.Between(1, 0x7FFFFFFF)) + ".tmp";
            temporary.stamp = office.Percent(80) ? Stamp::Now : Stamp::Ahead;
            temporary.stampSeconds = 3600;
            if (office.Percent(30)) {
                temporary.writer = Writer::Holds;
                temporary.gapMs = 100;
                temporary.writeMs = temporary.holdMs = office.Pick({ 300, 3000 });
            }
            m_script.events.push_back(temporary);
            if (office.Percent(50)) {
                Event removed;
                removed.what = Event::Delete;
                // Counted from the end of the hold, so that the file goes at least a second after
                // its writer has let go of it.
                removed.tick = temporary.tick + temporary.holdMs + office.Between(1000, 600000);
                removed.name = temporary.name;
                m_script.events.push_back(removed);
            }
        }
    }

    // Set back by hand or by a time server, or on to the right time, while the program runs.
    void ClockSetWhileRunning(CRandom& office)
    {
        for (int64_t i = office.Between(1, 3); i > 0; --i) {
            Event set;
            set.what = Event::ClockSet;
            set.tick = office.Below(m_script.endTick);
            // For a clock change stampSeconds is the signed shift in seconds: below zero sets the
            // clock back, above zero on.
            set.stampSeconds = office.Pick({ -1, -30, -3600, -86400, 120, 3600 });
            m_script.events.push_back(set);
        }
    }

    // An archive of old faxes never filed away, and thousands of files copied in at once.
    void ThousandsOfEntries(CRandom& office)
    {
        for (int64_t i = office.Between(1500, 4000); i > 0; --i) {
            Event old;
            old.name = "Archiv" + std::to_string(i) + office.Pick(kFaxTypes);
            old.stamp = Stamp::Moved;
            // Two to 300 days before the clock. The running number keeps the names apart, and no
            // pattern in FreshName begins with "Archiv" or with "Eingang", so these entries cannot
            // meet a name made there.
            old.stampSeconds = office.Between(86400 * 2, 86400 * 300);
            m_script.events.push_back(old);
        }
        if (!office.Percent(50))
            return;
        // Tick, spread and kind of stamp are drawn once for the whole batch: the files come within
        // 3 seconds or in one tick, and are either all stamped now or all stamped three days back.
        const int64_t tick = office.Below(m_script.endTick);
        const int64_t spread = office.Pick({ 0, 3000 });
        const bool moved = office.Percent(50);
        for (int64_t i = office.Between(1000, 3000); i > 0; --i) {
            Event copied;
            copied.tick = tick + office.Below(spread + 1);
            copied.name = "Eingang" + std::to_string(i) + office.Pick(kFaxTypes);
            copied.stamp = moved ? Stamp::Moved : Stamp::Now;
            copied.stampSeconds = 86400 * 3;
            m_script.events.push_back(copied);
        }
    }

    // Makes an event with a random moment: 55 in a hundred Any, 15 Listing, 20 Prompt, 10 Opening.
    // The roll is made even where the caller then sets a moment of its own, so leaving it out
    // there would shift the rest of the stream.
    Event At(Event::What what, int64_t tick)
    {
        Event event;
        event.what = what;
        event.tick = tick;
        const int64_t roll = m_random.Below(100);
        event.moment = roll < 55   ? Moment::Any
                       : roll < 70 ? Moment::Listing
                       : roll < 90 ? Moment::Prompt
                                   : Moment::Opening;
        return event;
    }

    std::string FreshName(Kind kind)
    {
        char name[64];
        // One counter for every kind of name, so no number is used twice and two fresh names
        // cannot be equal, even where patterns begin alike: "Rechnung%d" and "Rechnung%d.pdf.exe"
        // never get the same number.
        const int number = ++m_names;
        switch (kind) {
        case Kind::Fax: {
            // Some sort before every other name, some after.
            const char* pattern = m_random.Pick({ "fax%04d", "fax%04d", "0eilig%d", "zz%03d" });
            std::snprintf(name, sizeof name, pattern, number);
            return std::string(name) + m_random.Pick(kFaxTypes);
        }
        case Kind::Folder:
            std::snprintf(name, sizeof name, "Scans%d", number);
            return name;
        case Kind::Program:
            std::snprintf(name, sizeof name, m_random.Pick(kProgramNames), number);
            return name;
        case Kind::ProgramNamedFolder:
            std::snprintf(name, sizeof name, "Lieferschein%d.pdf.exe", number);
            return name;
        }
        return name;
    }

    // Sets the stamp by one roll: 62 in a hundred now, 8 moved in with an old stamp, 8 in
    // LastTime's second, 7 behind it, 13 ahead of the clock, 2 in 2040. The two "older" fields are
    // drawn for each event, but olderSeconds counts only where olderStamp is 1 (write time) or 2
    // (creation time).
    void Stamped(Event& event)
    {
        const int64_t roll = m_random.Below(100);
        if (roll < 62) {
            event.stamp = Stamp::Now;
        } else if (roll < 70) {
            event.stamp = Stamp::Moved;
            event.stampSeconds = m_random.Pick({ 120, 7200, 86400 * 3 });
        } else if (roll < 78) {
            event.stamp = Stamp::InLastTimesSecond;
        } else if (roll < 85) {
            event.stamp = Stamp::BehindLastTime;
            event.stampSeconds = m_random.Pick({ 1, 30, 3600 });
        } else if (roll < 98) {
            event.stamp = Stamp::Ahead;
            event.stampSeconds = m_random.Pick({ 5, 3600, 23 * 3600, 86400 + 10 });
        } else {
            event.stamp = Stamp::In2040;
        }
        event.olderStamp = static_cast<int>(m_random.Below(3));
        event.olderSeconds = m_random.Pick({ 1, 600, 86400 * 30 });
    }

    void Arrival(int64_t tick)
    {
        Event event = At(Event::Arrive, tick);
        const int64_t roll = m_random.Below(100);
        event.kind = roll < 75   ? Kind::Fax
                     : roll < 82 ? Kind::Folder
                     : roll < 95 ? Kind::Program
                                 : Kind::ProgramNamedFolder;
        event.name = FreshName(event.kind);
        Stamped(event);
        if (event.kind == Kind::Fax && m_random.Percent(25)) {
            event.writer = m_random.Percent(50) ? Writer::Holds : Writer::AppendsWithoutHold;
            event.gapMs = m_random.Pick({ 100, 200, 500 });
            event.writeMs = m_random.Pick({ 300, 3000, 20000 });
            event.holdMs = event.writeMs;
            // A holding writer may keep the file after its last write. The longest extra hold, 35
            // minutes, outlasts any script made here, as endTick is at most 20 minutes: such a fax
            // is still held when the calm begins.
            if (event.writer == Writer::Holds)
                event.holdMs += m_random.Pick({ 0, 5000, 60000, 35 * 60000 });
        }
        // A fax server writes under a temporary or dot name and renames the finished fax into place.
        if (event.kind == Kind::Fax && m_random.Percent(12)) {
            // Starting from the end of the hold, the rename cannot come before the writer is done.
            Event rename = At(Event::Rename, tick + event.holdMs + m_random.Pick({ 0, 300, 1500, 20000 }));
            rename.moment = Moment::Any;
            // The final name has to be saved before event.name is overwritten: fax0007.tif arrives
            // as .fax0007.tif.part or fax0007.tmp and gets its own name back by the rename.
            rename.newName = event.name;
            const std::string base = event.name.substr(0, event.name.find('.'));
            event.name = m_random.Percent(50) ? "." + event.name + ".part" : base + ".tmp";
            rename.name = event.name;
            m_script.events.push_back(event);
            m_script.events.push_back(rename);
            // Leaves before m_arrived is filled, so neither the temporary nor the final name is
            // swapped, filed away or changed later by this maker.
            return;
        }
        m_script.events.push_back(event);
        m_arrived.push_back(event);
        // Whoever can write to the share may swap a folder for a file of its name while the user
        // decides or the shell opens the faxes before it, and, more rarely, a fax for a folder.
        if (m_random.Percent(event.kind == Kind::Folder || event.kind == Kind::ProgramNamedFolder ? 60 : 5)) {
            Event swap = At(Event::Swap, tick + m_random.Below(30000));
            swap.moment = m_random.Percent(70) ? Moment::Prompt : Moment::Opening;
            swap.name = event.name;
            m_script.events.push_back(swap);
        }
        // Most offices file their faxes away after a while.
        if (m_random.Percent(60)) {
            Event filed = At(Event::Delete, tick + m_random.Between(60000, 600000));
            filed.name = event.name;
            m_script.events.push_back(filed);
        }
    }

    // An entry that is in the folder at tick 0. It is stamped relative to LastTime or now, without
    // Stamped, so none of these is ahead of the clock by a drawn amount or given an older write or
    // creation time.
    void AlreadyThere()
    {
        Event event = At(Event::Arrive, 0);
        event.moment = Moment::Any;
        event.kind = m_random.Percent(80) ? Kind::Fax : Kind::Program;
        event.name = FreshName(event.kind);
        const int64_t last = m_script.lastTimeAtStart;
        const int64_t roll = m_random.Below(3);
        event.stamp = roll == 0 ? Stamp::BehindLastTime : roll == 1 ? Stamp::InLastTimesSecond : Stamp::Now;
        event.stampSeconds = m_random.Between(1, 3600);
        if (event.stamp == Stamp::Now && last > 0 && last <= m_script.clockAtStart)
            event.stampSeconds = 0;
        m_script.events.push_back(event);
        m_arrived.push_back(event);
    }

    // Renamed, deleted, swapped for something else under its name, written anew under it.
    void ChangeOfAnExistingName(int64_t tick)
    {
        if (m_arrived.empty())
            return;
        // The reference stays valid because nothing here adds to m_arrived. The tick is drawn
        // apart from the arrival's, so a change may be due before its name has come; and as names
        // are not taken out, one may be deleted or renamed more than once.
        const Event& before =
            m_arrived[static_cast<size_t>(m_random.Below(static_cast<int64_t>(m_arrived.size())))];
        const int64_t roll = m_random.Below(100);
        if (roll < 30) {
            Event event = At(Event::Delete, tick);
            event.name = before.name;
            m_script.events.push_back(event);
        } else if (roll < 55) {
            Event event = At(Event::Rename, tick);
            event.name = before.name;
            // The new name is not added to m_arrived, so no later change picks it.
            event.newName = FreshName(m_random.Percent(70) ? Kind::Fax : Kind::Program);
            m_script.events.push_back(event);
        } else if (roll < 80) {
            Event event = At(Event::Swap, tick);
            event.name = before.name;
            m_script.events.push_back(event);
        } else {
            Event event = At(Event::Arrive, tick);
            event.kind = before.kind;
            // The same name and kind with freshly drawn stamps, but no writer: the file is there
            // at once.
            event.name = before.name;
            Stamped(event);
            m_script.events.push_back(event);
        }
    }

    CRandom m_random;
    Script m_script;
    // The arrivals whose names ChangeOfAnExistingName may pick from. Faxes that are renamed into
    // place, and whatever AddWhatOfficesDo adds, are not among them.
    std::vector<Event> m_arrived;
    int m_names = 0;
};

std::string Seconds(int64_t ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(ms) / 1000);
    return text;
}

const char* MomentText(Moment moment)
{
    switch (moment) {
    case Moment::Any:
        return "";
    case Moment::Listing:
        return " at the next listing's entry";
    case Moment::Prompt:
        return " at the next prompt";
    case Moment::Opening:
        return " at the next open";
    case Moment::AfterPass:
        return " right after the next pass";
    }
    // Reached only by a value that is none of the enumerators, which a cast in Load can produce
    // from a number in the text.
    return "";
}

std::string StampText(const Event& event)
{
    std::string text;
    switch (event.stamp) {
    case Stamp::Now:
        text = "stamped now";
        break;
    case Stamp::InLastTimesSecond:
        text = "stamped in LastTime's second";
        break;
    case Stamp::BehindLastTime:
        text = "stamped " + std::to_string(event.stampSeconds) + " s behind LastTime";
        break;
    case Stamp::Ahead:
        text = "stamped " + std::to_string(event.stampSeconds) + " s ahead of the clock";
        break;
    case Stamp::In2040:
        text = "stamped 2040-01-01";
        break;
    case Stamp::Moved:
        text = "moved in, stamped " + std::to_string(event.stampSeconds) + " s before the clock";
        break;
    }
    if (event.olderStamp != 0)
        text += std::string(event.olderStamp == 1 ? ", write time " : ", creation time ") +
                std::to_string(event.olderSeconds) + " s older";
    return text;
}

const char* KindText(Kind kind)
{
    switch (kind) {
    case Kind::Fax:
        return "fax";
    case Kind::Folder:
        return "folder";
    case Kind::Program:
        return "program";
    case Kind::ProgramNamedFolder:
        return "folder named as a program";
    }
    return "";
}

} // namespace

Script GenerateScript(uint64_t seed)
{
    // Make's returned copy is dropped on purpose: it lacks what AddWhatOfficesDo appends, so the
    // script is taken from Made at the end.
    CScriptMaker maker(seed);
    maker.Make(seed);
    maker.AddWhatOfficesDo(seed);
    return maker.Made();
}

std::string Describe(const Event& event)
{
    const std::string when = "at " + Seconds(event.tick) + MomentText(event.moment) + ": ";
    switch (event.what) {
    case Event::Arrive: {
        std::string text =
            when + "arrives " + KindText(event.kind) + " \"" + event.name + "\", " + StampText(event);
        if (event.writer == Writer::Holds)
            text += ", its writer holds it " + Seconds(event.holdMs) + " and appends for " +
                    Seconds(event.writeMs);
        else if (event.writer == Writer::AppendsWithoutHold)
            text += ", appended to without a hold for " + Seconds(event.writeMs);
        if (event.writer != Writer::None)
            text += " every " + Seconds(event.gapMs);
        return text;
    }
    case Event::Delete:
        return when + "\"" + event.name + "\" deleted";
    case Event::Rename:
        return when + "\"" + event.name + "\" renamed to \"" + event.newName + "\"";
    case Event::Swap:
        return when + "\"" + event.name + "\" swapped for a folder, or a file, of its name and stamps";
    case Event::Kill:
        return when + "killed" + MomentText(event.moment) + ", started again from the settings file after " +
               Seconds(event.restartMs);
    case Event::Overflow:
        return when + "the notification names nothing for " + Seconds(event.writeMs);
    case Event::ClockSet:
        return when + "the clock set " + (event.stampSeconds < 0 ? "back " : "on ") +
               std::to_string(std::llabs(event.stampSeconds)) + " s";
    case Event::Answer:
        return std::string("the next prompt: ") +
               (event.answer == 1   ? "\"Anzeigen\""
                : event.answer == 2 ? "\"Ignorieren\""
                                    : "not shown (-1)") +
               " after " + Seconds(event.thinkMs);
    }
    return "";
}

std::string Describe(const Script& script)
{
    std::string text =
        "CheckTime " + std::to_string(script.checkTime) +
        (script.watchable
             ? (script.names ? ", changes notified with names" : ", changes notified without names")
             : ", no notifications") +
        (script.settingsInFolder ? ", the settings file in the folder" : "") + ", LastTime " +
        std::to_string(script.lastTimeAtStart) + " at the first start, clock " +
        std::to_string(script.clockAtStart) + " at 0 s, calm from " + Seconds(script.endTick) + "\n";
    for (const Event& event : script.events)
        text += "  " + Describe(event) + "\n";
    return text;
}

namespace {

using Fields = std::map<std::string, std::string>;

// Cuts a line at its tabs and each part at its first '=', so a value may hold '=', blanks and a
// trailing dot, but no tab. A part without '=' is dropped, as is the leading word "settings" or
// "event".
Fields Split(const std::string& line)
{
    Fields fields;
    std::istringstream parts(line);
    std::string part;
    while (std::getline(parts, part, '\t')) {
        const size_t equals = part.find('=');
        if (equals != std::string::npos)
            fields[part.substr(0, equals)] = part.substr(equals + 1);
    }
    return fields;
}

// A missing field and one that holds no number both give 0.
int64_t Number(const Fields& fields, const char* name)
{
    const auto found = fields.find(name);
    return found == fields.end() ? 0 : std::strtoll(found->second.c_str(), nullptr, 10);
}

std::string Text(const Fields& fields, const char* name)
{
    const auto found = fields.find(name);
    return found == fields.end() ? "" : found->second;
}

} // namespace

std::string Save(const Script& script)
{
    std::string text;
    std::istringstream described(Describe(script));
    // Every line of the description gets its own "# ", so that none can begin with "settings" or
    // "event" and be read by Load.
    for (std::string line; std::getline(described, line);)
        text += "# " + line + "\n";
    text += "settings\tseed=" + std::to_string(script.seed) +
            "\tcheckTime=" + std::to_string(script.checkTime) +
            "\twatchable=" + std::to_string(script.watchable) + "\tnames=" + std::to_string(script.names) +
            "\tsettingsInFolder=" + std::to_string(script.settingsInFolder) +
            "\tclockAtStart=" + std::to_string(script.clockAtStart) +
            "\tlastTimeAtStart=" + std::to_string(script.lastTimeAtStart) +
            "\tendTick=" + std::to_string(script.endTick) + "\n";
    for (const Event& e : script.events) {
        // Enumerators are stored by number. Renumbering them, or putting a new one in the middle,
        // would give scripts already saved another meaning.
        text += "event\twhat=" + std::to_string(e.what) +
                "\tmoment=" + std::to_string(static_cast<int>(e.moment)) +
                "\ttick=" + std::to_string(e.tick) + "\tname=" + e.name + "\tnewName=" + e.newName +
                "\tkind=" + std::to_string(static_cast<int>(e.kind)) +
                "\tstamp=" + std::to_string(static_cast<int>(e.stamp)) +
                "\tstampSeconds=" + std::to_string(e.stampSeconds) +
                "\tolderStamp=" + std::to_string(e.olderStamp) +
                "\tolderSeconds=" + std::to_string(e.olderSeconds) +
                "\twriter=" + std::to_string(static_cast<int>(e.writer)) +
                "\twriteMs=" + std::to_string(e.writeMs) + "\tgapMs=" + std::to_string(e.gapMs) +
                "\tholdMs=" + std::to_string(e.holdMs) + "\trestartMs=" + std::to_string(e.restartMs) +
                "\tanswer=" + std::to_string(e.answer) + "\tthinkMs=" + std::to_string(e.thinkMs) + "\n";
    }
    return text;
}

// Replaces script before anything is read, so its old content is gone even on failure. Returns
// whether a settings line was found; events without one are still loaded, but the result is false.
bool Load(const std::string& text, Script& script)
{
    script = Script();
    bool settings = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const Fields fields = Split(line);
        // rfind from position 0 tests only the start of the line. Lines that begin otherwise, the
        // "# " ones among them, are skipped.
        if (line.rfind("settings\t", 0) == 0) {
            settings = true;
            script.seed = static_cast<uint64_t>(Number(fields, "seed"));
            script.checkTime = static_cast<int>(Number(fields, "checkTime"));
            script.watchable = Number(fields, "watchable") != 0;
            script.names = Number(fields, "names") != 0;
            script.settingsInFolder = Number(fields, "settingsInFolder") != 0;
            // The one field with a default other than 0: a text without it starts at
            // kClockAtStart, since a clock at 0 would put the whole script elsewhere in time.
            script.clockAtStart =
                fields.count("clockAtStart") ? Number(fields, "clockAtStart") : kClockAtStart;
            script.lastTimeAtStart = Number(fields, "lastTimeAtStart");
            script.endTick = Number(fields, "endTick");
        } else if (line.rfind("event\t", 0) == 0) {
            // A field that is absent from the line ends up as 0 or empty, not as the default that
            // Event itself gives it, because each member set here is overwritten.
            Event e;
            e.what = static_cast<Event::What>(Number(fields, "what"));
            e.moment = static_cast<Moment>(Number(fields, "moment"));
            e.tick = Number(fields, "tick");
            e.name = Text(fields, "name");
            e.newName = Text(fields, "newName");
            e.kind = static_cast<Kind>(Number(fields, "kind"));
            e.stamp = static_cast<Stamp>(Number(fields, "stamp"));
            e.stampSeconds = Number(fields, "stampSeconds");
            e.olderStamp = static_cast<int>(Number(fields, "olderStamp"));
            e.olderSeconds = Number(fields, "olderSeconds");
            e.writer = static_cast<Writer>(Number(fields, "writer"));
            e.writeMs = Number(fields, "writeMs");
            e.gapMs = Number(fields, "gapMs");
            e.holdMs = Number(fields, "holdMs");
            e.restartMs = Number(fields, "restartMs");
            e.answer = static_cast<int>(Number(fields, "answer"));
            e.thinkMs = Number(fields, "thinkMs");
            script.events.push_back(e);
        }
    }
    return settings;
}
