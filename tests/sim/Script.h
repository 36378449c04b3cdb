#pragma once
// The seeded world's script: everything that happens to the folder, the clock, the prompts and the
// process, as a list of events that a run plays back exactly. A seed makes a script; the shrinker
// drops events from it.
#include <cstdint>
#include <string>
#include <vector>

// When an event happens: at its time, wherever the program then is, or at the first moment of a
// kind after its time.
// After a pass: as its wait for the next one begins, its record made.
enum class Moment { Any, Listing, Prompt, Opening, AfterPass };

enum class Kind { Fax, Folder, Program, ProgramNamedFolder };
enum class Writer { None, Holds, AppendsWithoutHold };
// The newest of an arriving entry's two stamps.
// Moved: moved in from a folder beside, its stamps that long before the clock.
enum class Stamp { Now, InLastTimesSecond, BehindLastTime, Ahead, In2040, Moved };

struct Event {
    // Overflow: for writeMs the notification gives no names, as when its buffer ran over.
    // ClockSet: the machine's clock is set stampSeconds on (back where negative) while it runs.
    enum What { Arrive, Delete, Rename, Swap, Kill, Answer, Overflow, ClockSet } what = Arrive;
    Moment moment = Moment::Any;
    int64_t tick = 0; // milliseconds of virtual time since the start

    std::string name;    // what arrives or is changed
    std::string newName; // Rename

    // Arrive
    Kind kind = Kind::Fax;
    Stamp stamp = Stamp::Now;
    int64_t stampSeconds = 0; // how far behind LastTime or ahead of the clock; ClockSet: how far
    int olderStamp = 0;       // 0: both stamps alike, 1: the write time older, 2: the creation time
    int64_t olderSeconds = 0;
    Writer writer = Writer::None;
    int64_t writeMs = 0; // how long the writer appends
    int64_t gapMs = 0;   // between its writes
    int64_t holdMs = 0;  // how long a holding writer keeps the file open (at least writeMs)

    int64_t restartMs = 0; // Kill: until the program is started again

    int answer = 0;      // Answer: IDOK, IDCANCEL or -1, for the next prompt
    int64_t thinkMs = 0; // how long the user looks at it
};

// The clock at tick 0, in seconds since 1970 (2023-11-14).
const int64_t kClockAtStart = 1700000000;
const int64_t kSeconds2040 = 2208988800;   // 2040-01-01, past what 32 bits hold
const int64_t kClockPast2038 = 2224000000; // 2040-06-23

struct Script {
    uint64_t seed = 0;
    int checkTime = 30;
    bool watchable = false;
    bool names = false; // the notification names what came, as on a local disk (not some shares)
    // Velkaron.exe kept in the fax folder: its settings file and their temporaries lie among the faxes.
    bool settingsInFolder = false;
    int64_t clockAtStart = kClockAtStart; // the clock at tick 0
    int64_t lastTimeAtStart = 0;          // what the settings file holds at the first start
    int64_t endTick = 0;                  // then the world calms down and the oracle takes stock
    std::vector<Event> events;
};

Script GenerateScript(uint64_t seed);
// A script as a file that replays it exactly: what Describe says as comments, then the settings
// and one event a line, each field as name=value apart by tabs (names may end in a blank).
std::string Save(const Script& script);
bool Load(const std::string& text, Script& script);
std::string Describe(const Event& event);
std::string Describe(const Script& script); // the settings, then one event a line
