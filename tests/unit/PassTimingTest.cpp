// When a pass takes up what it finds: the listing closed before the prompt, files that a writer
// still holds, and the folder's changes that bring the pass forward.
#include "WatchPassFixture.h"

#include <algorithm>
#include <iterator>

namespace {

// NTFS and shares deliver an entry added during a listing only if its name sorts after the cursor.
TEST_F(WatchPass, FaxArrivingBehindTheListingWhileThePromptWaitsIsOfferedNextPass)
{
    const std::string pattern = std::string(m_state.searchPattern);
    Lay({ MakeEntry("b.tif", T + 1, T + 1) });
    Answer({ IDOK, IDOK });
    WhilePrompting([&] {
        StandIns().whilePrompting = nullptr;
        ArriveWhileListing(pattern, MakeEntry("a.tif", T + 3, T + 3));
        ArriveWhileListing(pattern, MakeEntry("c.tif", T + 5, T + 5));
    });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\b.tif" }));
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 1, 30));
    EXPECT_EQ(StandIns().openListings, 0);
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\b.tif", "C:\\Faxe\\a.tif", "C:\\Faxe\\c.tif" }));
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 5, 30));
}

TEST_F(WatchPass, NoListingIsOpenWhileThePromptWaits)
{
    Lay({ MakeEntry("fax.tif", T, T) });
    Answer({ IDCANCEL });
    int openDuringPrompt = -1;
    WhilePrompting([&] { openDuringPrompt = StandIns().openListings; });
    Pass();
    EXPECT_EQ(openDuringPrompt, 0);
    EXPECT_EQ(StandIns().patternsListed.size(), 1u) << "\"Ignorieren\" needs no second listing";
}

TEST_F(WatchPass, FileStillBeingWrittenWaitsWhileTheCompleteOnesAreOfferedOnce)
{
    Lay({ MakeEntry("a.tif", T + 1, T + 1), MakeEntry("b.tif", T + 5, T + 5),
          MakeEntry("c.tif", T + 9, T + 9) });
    StandIns().beingWritten = { "b.tif" };
    Answer({ IDOK, IDOK });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\a.tif", "C:\\Faxe\\c.tif" }));
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 4, 30)) << "LastTime stays below b.tif";

    Pass();
    EXPECT_EQ(Prompts(), 1) << "the complete faxes are not offered again";

    StandIns().beingWritten.clear();
    Lay({ MakeEntry("a.tif", T + 1, T + 1), MakeEntry("b.tif", T + 20, T + 5),
          MakeEntry("c.tif", T + 9, T + 9) });
    Pass();
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\a.tif", "C:\\Faxe\\c.tif", "C:\\Faxe\\b.tif" }));
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 20, 30));
}

TEST_F(WatchPass, IgnoredFaxesBesideABusyOneAreNotOfferedAgain)
{
    Lay({ MakeEntry("a.tif", T + 1, T + 1), MakeEntry("b.tif", T + 2, T + 2),
          MakeEntry("c.tif", T + 3, T + 3), MakeEntry("d.tif", T + 9, T + 9) });
    StandIns().beingWritten = { "a.tif" };
    Answer({ IDCANCEL, IDOK });
    Pass();
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T, 30));
    StandIns().beingWritten.clear();
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\a.tif" }));
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 9, 30));
}

TEST_F(WatchPass, WriterThatNeverLetsGoHoldsTheRecordBackOnlySoLong)
{
    Lay({ MakeEntry("fax.tif", T, T), MakeEntry("log.txt", T + 1, T + 1) });
    StandIns().beingWritten = { "fax.tif", "log.txt" };
    Answer({ IDOK });
    Pass();
    // The machine runs on as its clock does.
    StandIns().now += 29 * 60;
    StandIns().ticks += 29 * 60 * 1000;
    Pass();
    EXPECT_EQ(Prompts(), 0);
    EXPECT_FALSE(Exists(m_settingsPath));

    StandIns().now += 60;
    StandIns().ticks += 60 * 1000;
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax.tif", "C:\\Faxe\\log.txt" })) << "offered as they are";
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 1, 30));
}

TEST_F(WatchPass, FoldersAreNotCheckedForWriters)
{
    Lay({ MakeEntry("Scans", T, T, kFolder) });
    StandIns().beingWritten = { "Scans" };
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\Scans\\" }));
}

// A file written a moment before the start, or in the pass's own second, may still be being
// written: it is looked at again a second later, and the prompt waits for that look, so that it is
// one prompt for all, also for a file that only the quiet second before the first look showed at
// rest.
struct SecondLookCase {
    const char* name;
    bool quietBefore; // the first look came after a quiet second
    int64_t oldAge;   // seconds before the clock: the file known to be at rest
    int64_t freshAge; // ... the one that may still be being written
};

void PrintTo(const SecondLookCase& c, std::ostream* out) { *out << c.name; }

const SecondLookCase kSecondLooks[] = {
    { "AtStart", false, 3600, 5 },
    { "InThePassesOwnSecondAfterAQuietOne", true, 5, 0 },
};

class FreshFile : public WatchPass, public testing::WithParamInterface<SecondLookCase> {};

TEST_P(FreshFile, IsOfferedWithTheOthersAfterItsSecondLook)
{
    const int64_t now = StandIns().now;
    Lay({ MakeEntry("alt.tif", now - GetParam().oldAge, now - GetParam().oldAge),
          MakeEntry("frisch.tif", now - GetParam().freshAge, now - GetParam().freshAge) });
    Answer({ IDOK, IDOK });
    m_state.quietBeforePass = GetParam().quietBefore;
    RunWatchPass(m_state);
    EXPECT_EQ(Prompts(), 0);
    EXPECT_EQ(StandIns().sleeps, (std::vector<DWORD>{ 1000 })) << "looked at again a second later";
    PassUnsettled();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\alt.tif", "C:\\Faxe\\frisch.tif" }));
    // The clock's own second is not written as done.
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", std::min(now - GetParam().freshAge, now - 1), 30));
}

INSTANTIATE_TEST_SUITE_P(Cases, FreshFile, testing::ValuesIn(kSecondLooks),
                         [](const testing::TestParamInfo<SecondLookCase>& info) { return info.param.name; });

// The folder's change notification in place of the plain sleep.
class WokenPass : public WatchPass {
protected:
    void SetUp() override
    {
        WatchPass::SetUp();
        StandIns().watchable = true;
        Lay({});
    }
    void ChangesAt(std::vector<DWORD> ticks, bool lastFails = false)
    {
        for (DWORD tick : ticks)
            StandIns().changes.push_back({ tick, false });
        if (lastFails)
            StandIns().changes.back().failsTheWait = true;
    }
    const Paths& Log() const { return StandIns().changeLog; }
    DWORD Ticks() const { return StandIns().ticks; }
};

TEST_F(WokenPass, ChangeBringsThePassForwardOnceTheFolderIsQuietForASecond)
{
    ChangesAt({ 5000 });
    Pass();
    EXPECT_EQ(Log(), (Paths{ "watch C:\\Faxe\\", "wait 30000: changed", "rearm", "wait 1000: timed out" }));
    EXPECT_EQ(StandIns().sleeps, (std::vector<DWORD>{ 250 }));
    EXPECT_EQ(Ticks(), 6250u);
}

TEST_F(WokenPass, QuietPassesNeverRearmAfterATimeout)
{
    Pass();
    Pass();
    EXPECT_EQ(Log(), (Paths{ "watch C:\\Faxe\\", "wait 30000: timed out", "close", "watch C:\\Faxe\\",
                             "wait 30000: timed out" }));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "rearm"), 0);
    EXPECT_TRUE(StandIns().sleeps.empty());
    EXPECT_EQ(StandIns().openWatches, 1) << "one notification at a time";
}

TEST_F(WokenPass, BurstSettlesAtTheLatestFourSecondsAfterItsFirstChange)
{
    std::vector<DWORD> burst;
    for (DWORD tick = 1000; tick < 11000; tick += 10)
        burst.push_back(tick); // 1,000 files over 10 s
    ChangesAt(burst);
    std::vector<DWORD> passStarts;
    while (Ticks() < 30000) {
        passStarts.push_back(Ticks());
        Pass();
    }
    // The first pass, two cut off by the bound, one after the burst's quiet second.
    EXPECT_EQ(passStarts, (std::vector<DWORD>{ 0, 5000, 9010, 12270 }));
}

TEST_F(WokenPass, ChangesThatNeverPauseFallBackToThePlainSleepForOneInterval)
{
    std::vector<DWORD> forever;
    for (DWORD tick = 100; tick < 100000; tick += 100)
        forever.push_back(tick);
    ChangesAt(forever);
    for (int i = 0; i < 4; ++i)
        Pass();
    EXPECT_EQ(StandIns().sleeps.back(), 30000u) << "after three settles that never saw a quiet second";
    EXPECT_EQ(Log().back(), "close");
    const size_t watchesBefore = std::count(Log().begin(), Log().end(), "watch C:\\Faxe\\");
    Pass();
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "watch C:\\Faxe\\"), watchesBefore + 1) << "tried again";
}

struct FallbackCase {
    const char* name;
    bool watchable;
    bool waitFails;
    std::string lastLog;
};

void PrintTo(const FallbackCase& c, std::ostream* out) { *out << c.name; }

const FallbackCase kFallbacks[] = {
    { "FolderCannotBeWatched", false, false, "watch C:\\Faxe\\: cannot" },
    { "WaitFails", true, true, "close" },
};

class WokenPassFallback : public WokenPass, public testing::WithParamInterface<FallbackCase> {};

TEST_P(WokenPassFallback, SleepsTheIntervalAndTriesAgainAfterTheNextPass)
{
    StandIns().watchable = GetParam().watchable;
    if (GetParam().waitFails)
        ChangesAt({ 10 }, true);
    Pass();
    EXPECT_EQ(StandIns().sleeps, (std::vector<DWORD>{ 30000 }));
    EXPECT_EQ(Log().back(), GetParam().lastLog);
    Pass();
    EXPECT_EQ(std::count(Log().begin(), Log().end(),
                         GetParam().watchable ? "watch C:\\Faxe\\" : GetParam().lastLog),
              2);
}

INSTANTIATE_TEST_SUITE_P(Cases, WokenPassFallback, testing::ValuesIn(kFallbacks),
                         [](const testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

TEST_F(WokenPass, ZeroIntervalWaitsForNothing)
{
    m_state.settings.CheckTime = 0;
    ChangesAt({ 0 });
    Pass();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(StandIns().sleeps, (std::vector<DWORD>{ 0 }));
}

// The folder part of the pattern is watched, as start-up finds Dir's; "" is the working folder.
TEST_F(WokenPass, WatchesTheFolderOfThePattern)
{
    for (const char* pattern : { "C:\\Faxe*", "*", "C:/Faxe/*" }) {
        m_state.searchPattern = pattern;
        Pass();
    }
    Paths watched;
    std::copy_if(Log().begin(), Log().end(), std::back_inserter(watched),
                 [](const std::string& line) { return line.rfind("watch ", 0) == 0; });
    EXPECT_EQ(watched, (Paths{ "watch C:\\", "watch ", "watch C:/Faxe/" }));
}

// A writer that holds no sharing mode appends to a fax, as a fax server on Linux writing into a
// Samba share does: the fax is offered only once it has been seen at rest. The folder changes as
// the ticks go; every pass takes the wait's own word on whether the folder was quiet.
class WriterAtWork : public WokenPass {
protected:
    struct Growth {
        DWORD from;
        DWORD to;
        DWORD every;
    };

    // Appends every step from one tick to another, and a complete fax written in one go.
    void Write(Growth growth, DWORD completeAt = 0)
    {
        m_growth = growth;
        m_completeAt = completeAt;
        if (!StandIns().watchable)
            return;
        if (completeAt)
            StandIns().changes.push_back({ completeAt, false });
        for (DWORD tick = growth.from; tick <= growth.to; tick += growth.every)
            StandIns().changes.push_back({ tick, false });
        std::sort(
            StandIns().changes.begin(), StandIns().changes.end(),
            [](const HostStandIns::Change& a, const HostStandIns::Change& b) { return a.atTick < b.atTick; });
    }

    // The passes until a tick, each on the folder as it is at its start; the ticks of the prompts.
    void RunUntil(DWORD end)
    {
        while (Ticks() < end) {
            const DWORD tick = Ticks();
            StandIns().now = ClockAt(tick);
            std::vector<FindData> folder;
            if (m_completeAt && tick >= m_completeAt)
                folder.push_back(Stamped("fertig.tif", 50, m_completeAt));
            if (tick >= m_growth.from) {
                const DWORD steps = (std::min(tick, m_growth.to) - m_growth.from) / m_growth.every + 1;
                folder.push_back(
                    Stamped("wachsend.tif", steps, m_growth.from + (steps - 1) * m_growth.every));
            }
            Lay(folder);
            WhilePrompting([this] { m_promptTicks.push_back(Ticks()); });
            RunWatchPass(m_state);
        }
    }

    FindData Stamped(const char* name, uint32_t size, DWORD writtenAt)
    {
        FindData entry = MakeEntry(name, ClockAt(writtenAt), ClockAt(writtenAt));
        entry.size = size;
        return entry;
    }

    // The machine's clock, which stamps the files; it may be set on or back from a tick on.
    int64_t ClockAt(DWORD tick) const
    {
        return kStart + tick / 1000 + (tick >= m_clockSet.at ? m_clockSet.seconds : 0);
    }

    struct ClockSet {
        DWORD at;
        int64_t seconds;
    };
    const int64_t kStart = 1700003600;
    ClockSet m_clockSet{ 0xFFFFFFFF, 0 };
    Growth m_growth{ 0xFFFFFFFF, 0, 1 };
    DWORD m_completeAt = 0;
    std::vector<DWORD> m_promptTicks;
};

struct GrowthCase {
    const char* name;
    bool notified; // else a share that sends no notifications: the waits time out
};

void PrintTo(const GrowthCase& c, std::ostream* out) { *out << c.name; }

const GrowthCase kGrowths[] = { { "EndedByTheSettlesBound", true }, { "EndedByTimeouts", false } };

class FileGrowing : public WriterAtWork, public testing::WithParamInterface<GrowthCase> {};

TEST_P(FileGrowing, IsOfferedOnceWhenItHasStopped)
{
    StandIns().watchable = GetParam().notified;
    Answer({ IDOK, IDOK });
    Write({ 0, 10000, 200 });
    RunUntil(60000);
    ASSERT_EQ(m_promptTicks.size(), 1u);
    EXPECT_GE(m_promptTicks[0], 10000u) << "not while it grows";
    EXPECT_LE(m_promptTicks[0], 12500u);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\wachsend.tif" }));
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", kStart + 10, 30));
}

INSTANTIATE_TEST_SUITE_P(Cases, FileGrowing, testing::ValuesIn(kGrowths),
                         [](const testing::TestParamInfo<GrowthCase>& info) { return info.param.name; });

TEST_F(WriterAtWork, FaxWrittenInOneGoIsOfferedAfterOneQuietSecond)
{
    Answer({ IDOK });
    Write({ 1000, 1000, 1 });
    RunUntil(30000);
    EXPECT_EQ(m_promptTicks, (std::vector<DWORD>{ 2250 }));
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\wachsend.tif" }));
}

TEST_F(WriterAtWork, FileThatNeverRestsIsOfferedAsItIsAfterHalfAnHour)
{
    StandIns().watchable = false;
    Answer({ IDOK });
    Write({ 0, 40 * 60 * 1000, 500 });
    RunUntil(32 * 60 * 1000);
    ASSERT_EQ(m_promptTicks.size(), 1u);
    EXPECT_GE(m_promptTicks[0], 30u * 60 * 1000);
    EXPECT_LE(m_promptTicks[0], 31u * 60 * 1000);
}

struct ClockSetCase {
    const char* name;
    int64_t seconds;
};

void PrintTo(const ClockSetCase& c, std::ostream* out) { *out << c.name; }

const ClockSetCase kClockSets[] = { { "SetOnAnHour", 3600 }, { "SetBackADay", -86400 } };

class HeldFileWhileTheClockIsSet : public WriterAtWork, public testing::WithParamInterface<ClockSetCase> {};

// Half an hour of the writer's hold as the machine runs it, whatever its clock says meanwhile:
// set on, it would show a fax half-written; set back, hold every fax behind it for a day.
TEST_P(HeldFileWhileTheClockIsSet, IsOfferedAsItIsOnlyAfterHalfAnHour)
{
    StandIns().watchable = false;
    StandIns().beingWritten = { "wachsend.tif" };
    m_clockSet = { 5 * 60 * 1000, GetParam().seconds };
    Answer({ IDOK });
    Write({ 0, 0, 1 });
    RunUntil(32 * 60 * 1000);
    ASSERT_EQ(m_promptTicks.size(), 1u);
    EXPECT_GE(m_promptTicks[0], 30u * 60 * 1000);
    EXPECT_LE(m_promptTicks[0], 31u * 60 * 1000);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldFileWhileTheClockIsSet, testing::ValuesIn(kClockSets),
                         [](const testing::TestParamInfo<ClockSetCase>& info) { return info.param.name; });

// A look at least every CheckTime seconds, and the complete faxes at once: the settle is bound by
// CheckTime, and a file already seen at rest needs no quiet folder.
TEST_F(WriterAtWork, CompleteFaxBesideAGrowingOneIsOfferedWithinCheckTimeAndTheQuietSecond)
{
    m_state.settings.CheckTime = 1;
    Answer({ IDOK, IDOK });
    Write({ 1100, 20000, 200 }, 1000);
    RunUntil(40000);
    ASSERT_EQ(m_promptTicks.size(), 2u);
    EXPECT_LE(m_promptTicks[0], 1000u + 1000 + 1000 + 500);
    EXPECT_GE(m_promptTicks[1], 20000u);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fertig.tif", "C:\\Faxe\\wachsend.tif" }));
}
// A newer start on the same folder: this process ends in the wait after its pass, never
// in the pass itself, so that what the pass opens and records is done.
class TakenOverPass : public WokenPass, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        WokenPass::SetUp();
        StandIns().watchable = GetParam();
        m_state.claim = CSettingsClaim::Take(CSettingsClaim::KeyFor(m_state.settings.Dir));
    }
    void NewerAt(DWORD tick)
    {
        StandIns().newerComes = true;
        StandIns().newerAtTick = tick;
    }
};

TEST_P(TakenOverPass, NewerStartWhileThePromptWaitsEndsTheProcessOnlyAfterTheRecord)
{
    Lay({ MakeEntry("fax.tif", T + 1, T + 1) });
    Answer({ IDOK });
    WhilePrompting([&] { NewerAt(Ticks()); });
    EXPECT_EXIT(Pass(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 1, 30));
}

TEST_P(TakenOverPass, WaitWithoutANewerStartIsAsBefore)
{
    NewerAt(40000);
    Pass();
    EXPECT_EQ(Ticks(), 30000u) << "a whole interval";
    EXPECT_EXIT(Pass(), testing::ExitedWithCode(0), "") << "the next wait sees the newer start";
}

INSTANTIATE_TEST_SUITE_P(Cases, TakenOverPass, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "OnTheNotification" : "OnThePlainSleep";
                         });

} // namespace

// A writer's file holds LastTime below it whatever its type, so that the fax it is renamed to once
// it is written is newer than LastTime, also where no notification tells of the rename.
struct WriterFileCase {
    const char* name;
    const char* written; // what the writer works on, beside a complete fax
    bool held;           // held open; else not yet at rest
};

const WriterFileCase kWriterFiles[] = {
    { "HeldTemporaryFile", "fax1.tmp", true },
    { "HeldPartFile", "fax1.part", true },
    { "TemporaryFileNotAtRest", "fax1.tmp", false },
    { "ProgramBeingWritten", "fax1.exe", true },
};

class WriterFile : public WatchPass, public testing::WithParamInterface<WriterFileCase> {};

TEST_P(WriterFile, HoldsLastTimeBelowItAndTheFaxItBecomesIsOffered)
{
    const WriterFileCase& c = GetParam();
    const int64_t now = StandIns().now;
    Lay({ MakeEntry(c.written, now - 30, now - 30), MakeEntry("fax2.pdf", now - 90, now - 90) });
    Answer({ IDOK, IDOK });
    if (c.held) {
        StandIns().beingWritten = { c.written };
        Pass();
    } else {
        PassUnsettled();
        Folder()[2].size = 2; // the writer goes on
        PassUnsettled();
    }
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax2.pdf" }));
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", now - 90, 30));

    StandIns().beingWritten.clear();
    Lay({ MakeEntry("fax1.tif", now - 30, now - 30), MakeEntry("fax2.pdf", now - 90, now - 90) });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax2.pdf", "C:\\Faxe\\fax1.tif" }));
    EXPECT_EQ(Prompts(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterFile, testing::ValuesIn(kWriterFiles),
                         [](const testing::TestParamInfo<WriterFileCase>& info) { return info.param.name; });

// A file that comes while the folder is listed, stamped well before (a copy that keeps its stamps),
// is not vouched for by the quiet second before that listing: it is opened once it is at rest, not
// while its writer still appends, and the fax beside it is not lost or asked about twice.
struct ArrivalWhileListedCase {
    const char* name;
    int passesWhileAppended;
    int prompts;
};

const ArrivalWhileListedCase kArrivalsWhileListed[] = {
    { "Complete", 0, 1 },
    { "StillAppendedTo", 3, 2 },
};

void PrintTo(const ArrivalWhileListedCase& c, std::ostream* os) { *os << c.name; }

class ArrivalWhileListed : public WatchPass, public testing::WithParamInterface<ArrivalWhileListedCase> {};

TEST_P(ArrivalWhileListed, IsOpenedOnlyOnceAtRest)
{
    const ArrivalWhileListedCase& c = GetParam();
    const int64_t now = StandIns().now;
    const std::string pattern(m_state.searchPattern);
    StandIns().watchable = true;
    m_state.settings.LastTime = now - 3600;
    Lay({ MakeEntry("fax0001.pdf", now - 2, now - 2) });
    bool arrived = false;
    StandIns().whileListing = [&] {
        if (arrived)
            return;
        arrived = true;
        ArriveWhileListing(pattern, MakeEntry("zz002.jpg", now - 20, now - 20));
        StandIns().changes.push_back({ StandIns().ticks, false, { { NotifiedName::Added, L"zz002.jpg" } } });
    };
    Answer({ IDOK, IDOK });
    Pass();
    for (int i = 0; i < c.passesWhileAppended; ++i) {
        for (FindData& entry : Folder())
            if (std::string(entry.name) == "zz002.jpg")
                entry.size += 4096;
        // Appended to every fraction of a second, the folder shows no quiet second meanwhile.
        PassUnsettled();
        EXPECT_EQ(std::count(Opened().begin(), Opened().end(), "C:\\Faxe\\zz002.jpg"), 0)
            << "opened while appended to";
    }
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.pdf", "C:\\Faxe\\zz002.jpg" }));
    EXPECT_EQ(Prompts(), c.prompts);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrivalWhileListed, testing::ValuesIn(kArrivalsWhileListed),
                         [](const testing::TestParamInfo<ArrivalWhileListedCase>& info) {
                             return info.param.name;
                         });
