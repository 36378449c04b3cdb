// Time stamps against the machine's clock: LastTime never runs ahead of it, whatever the folder's
// entries are stamped; what the first listing met is all that is noted; a skipped entry is
// skipped by what it is.
#include "WatchPassFixture.h"

namespace {

const int64_t kNow = 1700003600;  // the stand-ins' clock
const int64_t k2040 = 2208988800; // 2040-01-01, beyond 32 bits

struct AheadCase {
    const char* name;
    const char* entry;
    int64_t stamp;
    bool offered;
};

void PrintTo(const AheadCase& c, std::ostream* out) { *out << c.name; }

const AheadCase kAhead[] = {
    { "AnHour", "fax.tif", kNow + 3600, true },
    { "ADay", "fax.tif", kNow + 86400, true },
    { "ADayAndTenSeconds", "fax.tif", kNow + 86410, true },
    { "TenYears", "fax.tif", k2040, true },
    { "ProgramTwentyThreeHours", "setup.exe", kNow + 23 * 3600, false },
};

class StampedAhead : public WatchPass, public testing::WithParamInterface<AheadCase> {};

TEST_P(StampedAhead, IsOfferedOnceAndCountsOnlyOnceTheClockReachesIt)
{
    const AheadCase& c = GetParam();
    m_state.settings.LastTime = kNow - 60;
    Answer({ IDOK, IDOK, IDOK });
    Lay({ MakeEntry(c.entry, c.stamp, c.stamp) });
    Pass();
    StandIns().now += 10;
    Pass();
    EXPECT_EQ(Prompts(), c.offered ? 1 : 0) << "offered once in a run";
    EXPECT_EQ(m_state.settings.LastTime, kNow - 60) << "it does not count yet";

    StandIns().now += 3;
    Lay({ MakeEntry(c.entry, c.stamp, c.stamp), MakeEntry("fax0002.tif", kNow + 12, kNow + 12) });
    Pass();
    EXPECT_EQ(Prompts(), c.offered ? 2 : 1) << "a fax that comes afterwards is offered";
    EXPECT_EQ(LastOpened(), "C:\\Faxe\\fax0002.tif");
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", kNow + 12, 30));

    StandIns().now = c.stamp;
    Pass();
    EXPECT_EQ(Prompts(), c.offered ? 2 : 1) << "it is not offered again once the clock reaches it";
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", c.stamp - 1, 30))
        << "the clock's own second is not done";
    StandIns().now += 1;
    Pass();
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", c.stamp, 30));
}

INSTANTIATE_TEST_SUITE_P(Cases, StampedAhead, testing::ValuesIn(kAhead),
                         [](const testing::TestParamInfo<AheadCase>& info) { return info.param.name; });

// A LastTime ahead of the clock, from a clock that was set back or from an older version's
// record, is taken as the clock's time: what lies between is offered once, not lost.
struct LastTimeAheadCase {
    const char* name;
    bool clockSetBackWhileRunning;
};

void PrintTo(const LastTimeAheadCase& c, std::ostream* out) { *out << c.name; }

const LastTimeAheadCase kLastTimesAhead[] = { { "AtStart", false }, { "ClockSetBack", true } };

class LastTimeAhead : public WatchPass, public testing::WithParamInterface<LastTimeAheadCase> {};

TEST_P(LastTimeAhead, IsTakenAsTheClocksTime)
{
    Answer({ IDOK, IDOK, IDOK });
    const int64_t recorded = kNow + 7200;
    if (GetParam().clockSetBackWhileRunning) {
        StandIns().now = recorded + 1;
        Lay({ MakeEntry("alt.tif", recorded, recorded) });
        Pass();
        ASSERT_EQ(m_state.settings.LastTime, recorded);
        StandIns().now = kNow;
    } else {
        m_state.settings.LastTime = recorded;
    }
    Lay({ MakeEntry("alt.tif", recorded, recorded), MakeEntry("davor.tif", kNow - 100, kNow - 100),
          MakeEntry("dazwischen.tif", kNow + 3600, kNow + 3600) });
    const int promptsBefore = Prompts();
    const size_t openedBefore = Opened().size();
    Pass();
    Pass();
    EXPECT_EQ(Prompts(), promptsBefore + 1);
    Paths expected = { "C:\\Faxe\\alt.tif", "C:\\Faxe\\dazwischen.tif" };
    if (GetParam().clockSetBackWhileRunning)
        expected.erase(expected.begin()); // offered before the clock went back, and remembered
    EXPECT_EQ(Paths(Opened().begin() + static_cast<long>(openedBefore), Opened().end()), expected)
        << "what is stamped after the clock is offered once";
    EXPECT_LE(m_state.settings.LastTime, kNow);

    StandIns().now += 30;
    Lay({ MakeEntry("alt.tif", recorded, recorded), MakeEntry("davor.tif", kNow - 100, kNow - 100),
          MakeEntry("dazwischen.tif", kNow + 3600, kNow + 3600),
          MakeEntry("neu.tif", kNow + 20, kNow + 20) });
    Pass();
    EXPECT_EQ(Prompts(), promptsBefore + 2);
    EXPECT_EQ(LastOpened(), "C:\\Faxe\\neu.tif");
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", kNow + 20, 30));
}

// The clock's second that LastTime is taken back to is not known to be done: a fax stamped in it,
// there at the pass that takes LastTime back or come after it, is new.
TEST_P(LastTimeAhead, FaxStampedInTheClocksSecondIsOffered)
{
    Answer({ IDOK, IDOK, IDOK });
    std::vector<FindData> before = { MakeEntry("alt.tif", kNow - 100, kNow - 100) };
    if (GetParam().clockSetBackWhileRunning) {
        before.push_back(MakeEntry("spaet.tif", kNow + 7200, kNow + 7200));
        StandIns().now = kNow + 7201;
        Lay(before);
        Pass();
        StandIns().now = kNow;
    } else {
        m_state.settings.LastTime = kNow + 7200;
    }
    const size_t openedBefore = Opened().size();
    before.push_back(MakeEntry("neu.tif", kNow, kNow));
    Lay(before);
    Pass();
    StandIns().now = kNow + 1;
    Pass();
    Pass();
    EXPECT_EQ(Paths(Opened().begin() + static_cast<long>(openedBefore), Opened().end()),
              (Paths{ "C:\\Faxe\\neu.tif" }));
}

INSTANTIATE_TEST_SUITE_P(Cases, LastTimeAhead, testing::ValuesIn(kLastTimesAhead),
                         [](const testing::TestParamInfo<LastTimeAheadCase>& info) {
                             return info.param.name;
                         });

// A LastTime ahead of the clock is taken back on disk at once, before anything is offered: a
// restart before the pass records would otherwise take it back to its own, later clock and pass
// over whatever came in between.
TEST_F(WatchPass, LastTimeAheadIsTakenBackOnDiskBeforeTheFirstPrompt)
{
    m_state.settings.LastTime = kNow + 3600;
    Lay({ MakeEntry("voraus.tif", kNow + 60, kNow + 60) }); // a device whose clock is ahead
    std::string settingsWhileAsked;
    WhilePrompting([&] { settingsWhileAsked = Settings(); });
    Answer({ IDOK });
    Pass(); // the first look at it
    StandIns().now += 10;
    Pass();
    ASSERT_EQ(Prompts(), 1);
    EXPECT_EQ(settingsWhileAsked, SettingsBytes("C:\\Faxe\\", kNow - 1, 30));
}

// A clock set back while the program runs stamps what comes after with seconds that the last
// pass may have passed already: what came since is offered, and with it, once more, what the
// clock may have stamped since that pass, as far as the machine has run.
TEST_F(WatchPass, ClockSetBackWhileRunningOffersWhatCameSince)
{
    Answer({ IDOK, IDOK, IDOK });
    Lay({ MakeEntry("alt.tif", kNow - 50, kNow - 50), MakeEntry("neuer.tif", kNow - 10, kNow - 10) });
    Pass();
    ASSERT_EQ(Prompts(), 1);
    const DWORD ticksBefore = StandIns().ticks;
    Pass(); // the clock's own second recorded
    StandIns().now = kNow - 50;
    const int64_t ranSeconds = (StandIns().ticks - ticksBefore + 999) / 1000;
    const int64_t cameAfter = kNow - 50 - ranSeconds; // right after the clock was set back
    Lay({ MakeEntry("alt.tif", kNow - 50, kNow - 50), MakeEntry("danach.tif", cameAfter, cameAfter),
          MakeEntry("neuer.tif", kNow - 10, kNow - 10) });
    Pass(); // the first look at the one that came
    Pass();
    ASSERT_EQ(Prompts(), 2);
    EXPECT_EQ(LastOpened(), "C:\\Faxe\\danach.tif") << "come after the clock was set back";
    StandIns().now += 30;
    Pass();
    EXPECT_EQ(Prompts(), 2) << "each once more, not again";
}

// Set back onto the second of a fax already offered (the earliest the clock can have stamped since
// the last pass): that second holds only what was there before the clock went back, all of it
// dealt with, so none of it is offered again.
TEST_F(WatchPass, ClockSetBackOntoTheSecondOfAnOfferedFaxOffersItNoMore)
{
    Answer({ IDOK, IDOK });
    Lay({ MakeEntry("alt.tif", kNow - 50, kNow - 50), MakeEntry("neuer.tif", kNow - 10, kNow - 10) });
    Pass();
    ASSERT_EQ(Prompts(), 1);
    const DWORD ticksBefore = StandIns().ticks;
    Pass(); // the clock's own second recorded
    const int64_t ranSeconds = (StandIns().ticks - ticksBefore + 999) / 1000;
    StandIns().now = kNow - 50 + ranSeconds + 1;
    Pass();
    Pass();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\alt.tif", "C:\\Faxe\\neuer.tif" }));
}

// A clock set back by less than it runs until the next pass (or set on again before it) is past
// LastTime again by then, but what it stamped meanwhile may lie below LastTime: that is offered
// too, once, and what was dealt with before the clock went back is not.
struct SetBackCase {
    const char* name;
    bool whilePrompting; // else right after the pass
    int64_t seconds;
    int64_t setOnBeforeTheNextPass;
};

void PrintTo(const SetBackCase& c, std::ostream* out) { *out << c.name; }

const SetBackCase kSetBacks[] = {
    { "WhileThePromptWaits", true, 15, 0 },
    { "WhileThePromptWaitsThenSetOn", true, 15, 120 },
    { "RightAfterThePass", false, 35, 0 },
};

class ClockSetBackByLessThanItRuns : public WatchPass, public testing::WithParamInterface<SetBackCase> {};

TEST_P(ClockSetBackByLessThanItRuns, OffersWhatItStampedBelowLastTime)
{
    const SetBackCase& c = GetParam();
    m_state.settings.LastTime = kNow - 60;
    const std::vector<FindData> before = { MakeEntry("alt.tif", kNow - 40, kNow - 40),
                                           MakeEntry("neuer.tif", kNow - 10, kNow - 10) };
    Lay(before);
    Answer({ IDOK, IDOK, IDOK });
    const DWORD passBegan = StandIns().ticks;
    const int64_t setBackTo = kNow - c.seconds;
    const auto setBack = [&] {
        StandIns().now = setBackTo;
        std::vector<FindData> after = before;
        after.push_back(MakeEntry("danach.tif", setBackTo + 1, setBackTo + 1)); // come a second on
        Lay(after);
    };
    bool setBackOnce = false;
    if (c.whilePrompting)
        WhilePrompting([&] {
            if (!std::exchange(setBackOnce, true))
                setBack();
        });
    Pass();
    ASSERT_EQ(Prompts(), 1);
    if (!c.whilePrompting)
        setBack();
    // The clock runs on from where it was set back to, as the machine does.
    StandIns().now = setBackTo + (StandIns().ticks - passBegan) / 1000 + c.setOnBeforeTheNextPass;
    ASSERT_GT(StandIns().now, kNow - 10) << "past LastTime again";
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\alt.tif", "C:\\Faxe\\neuer.tif", "C:\\Faxe\\danach.tif" }));
    StandIns().now += 30;
    Pass();
    EXPECT_EQ(Prompts(), 2) << "each once";
}

INSTANTIATE_TEST_SUITE_P(Cases, ClockSetBackByLessThanItRuns, testing::ValuesIn(kSetBacks),
                         [](const testing::TestParamInfo<SetBackCase>& info) { return info.param.name; });

// Written to after its offer, a fax stamped ahead of the clock keeps its newest stamp, as the clock
// stamps the write below it (a clock set back while a writer is at it, or a share's clock ahead):
// its write time shows the change, and the fax as it is now is offered again, once.
TEST_F(WatchPass, FaxStampedAheadWrittenToAfterItsOfferIsOfferedAgain)
{
    m_state.settings.LastTime = kNow - 60;
    const int64_t ahead = kNow + 3600;
    Answer({ IDOK, IDOK, IDOK });
    Lay({ MakeEntry("fax.tif", ahead, ahead) });
    Pass();
    StandIns().now += 10;
    Pass();
    ASSERT_EQ(Prompts(), 1);
    Lay({ MakeEntry("fax.tif", StandIns().now, ahead) });
    // Not yet at rest by its stamp, ahead of the clock: the writer's bound lets it be shown.
    StandIns().now += 31 * 60;
    StandIns().ticks += 31 * 60 * 1000;
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax.tif", "C:\\Faxe\\fax.tif" }));
    StandIns().now += 30;
    Pass();
    EXPECT_EQ(Prompts(), 2) << "not again while it stays as it is";
}

// Written anew while its prompt waits, a fax is not the one its prompt offered: "Anzeigen" opens
// nothing of it, and the next pass offers it as it is now, once. Stamped ahead of the clock, the
// write moves only its write time, not its newest stamp.
struct WrittenWhileAskedCase {
    const char* name;
    int64_t stampOffered;    // both stamps, by the clock at the offer
    bool writeBelowTheStamp; // the new write time lies below the newest stamp, which stays
};

void PrintTo(const WrittenWhileAskedCase& c, std::ostream* out) { *out << c.name; }

const WrittenWhileAskedCase kWrittenWhileAsked[] = {
    { "StampedAnHourAhead", kNow + 3600, true },
    { "StampedInThe2040s", k2040, true },
    { "StampedTwoMinutesAgo", kNow - 120, false },
};

class WrittenWhileItsPromptWaits : public WatchPass,
                                   public testing::WithParamInterface<WrittenWhileAskedCase> {};

TEST_P(WrittenWhileItsPromptWaits, IsOpenedOnceAsItIsNow)
{
    const WrittenWhileAskedCase& c = GetParam();
    m_state.settings.LastTime = kNow - 600;
    Answer({ IDOK, IDOK, IDOK });
    Lay({ MakeEntry("fax.tif", c.stampOffered, c.stampOffered) });
    WhilePrompting([&] {
        const int64_t written = c.writeBelowTheStamp ? c.stampOffered - 600 : StandIns().now;
        Lay({ MakeEntry("fax.tif", written, c.writeBelowTheStamp ? c.stampOffered : written) });
        StandIns().whilePrompting = nullptr;
    });
    Pass();
    for (int pass = 0; pass < 5; ++pass) {
        StandIns().now += 30;
        StandIns().ticks += 30 * 1000;
        Pass();
    }
    EXPECT_EQ(Opened(), Paths{ "C:\\Faxe\\fax.tif" });
    EXPECT_EQ(Prompts(), 2) << "offered anew as written, once";
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenWhileItsPromptWaits, testing::ValuesIn(kWrittenWhileAsked),
                         [](const testing::TestParamInfo<WrittenWhileAskedCase>& info) {
                             return info.param.name;
                         });

// Files stamped ahead cost nothing to make, and the pass remembers only so many: one beyond the
// bound is not offered until the clock reaches it, and then it is new like any other.
TEST_F(WatchPass, FileStampedAheadBeyondTheBoundWaitsForTheClock)
{
    m_state.settings.LastTime = kNow - 60;
    const int64_t ahead = kNow + 86400;
    std::vector<FindData> entries;
    for (size_t i = 0; i <= CEntryKnowledge::kMostRemembered; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "fax%05zu.tif", i);
        entries.push_back(MakeEntry(name, ahead, ahead));
    }
    Lay(entries);
    Answer({ IDCANCEL, IDOK });
    Pass();
    StandIns().now = ahead - 1;
    Pass();
    ASSERT_EQ(Prompts(), 1) << "the others are remembered as offered";
    StandIns().now = ahead + 1;
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(Opened(), Paths{ "C:\\Faxe\\fax10000.tif" });
}

// Only what the first listing met is noted as dealt with: a fax that arrives while the prompt
// waits, in the pass's newest second, with a file still being written holding LastTime below it.
struct ArrivalCase {
    const char* name;
    int answer;
};

void PrintTo(const ArrivalCase& c, std::ostream* out) { *out << c.name; }

const ArrivalCase kArrivals[] = { { "Ignorieren", IDCANCEL }, { "Anzeigen", IDOK } };

class ArrivalInTheNewestSecond : public WatchPass, public testing::WithParamInterface<ArrivalCase> {};

TEST_P(ArrivalInTheNewestSecond, IsOfferedByTheNextPass)
{
    const std::string pattern = std::string(m_state.searchPattern);
    StandIns().beingWritten = { "a-wird-geschrieben.tif" };
    Lay({ MakeEntry("a-wird-geschrieben.tif", T + 2, T + 2), MakeEntry("fax1.tif", T + 5, T + 5) });
    Answer({ GetParam().answer, IDOK });
    WhilePrompting([&] {
        StandIns().whilePrompting = nullptr;
        ArriveWhileListing(pattern, MakeEntry("fax2.tif", T + 5, T + 5));
    });
    Pass();
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 1, 30));
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(LastOpened(), "C:\\Faxe\\fax2.tif");
    Pass();
    EXPECT_EQ(Prompts(), 2) << "and only once";
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrivalInTheNewestSecond, testing::ValuesIn(kArrivals),
                         [](const testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

// The entry whose prompt could not be shown is not opened, even where it is gone by the second
// listing: the others still are.
TEST_F(WatchPass, EntryOfAPromptThatCouldNotBeShownIsSkippedByWhatItIs)
{
    Lay({ MakeEntry("a.tif", T, T), MakeEntry("b.tif", T, T), MakeEntry("c.tif", T, T) });
    Answer({ -1, IDOK });
    WhilePrompting([&] { Lay({ MakeEntry("b.tif", T, T), MakeEntry("c.tif", T, T) }); });
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\b.tif", "C:\\Faxe\\c.tif" }));
}

// A writer found after newer complete faxes holds LastTime below them: those faxes are still
// offered only once.
TEST_F(WatchPass, WriterListedAfterNewerFaxesStillLetsThemBeOfferedOnce)
{
    StandIns().beingWritten = { "c.tif" };
    Lay({ MakeEntry("a.tif", T + 5, T + 5), MakeEntry("b.tif", T + 9, T + 9),
          MakeEntry("c.tif", T + 3, T + 3) });
    Answer({ IDOK, IDOK });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\a.tif", "C:\\Faxe\\b.tif" }));
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 2, 30));
    Pass();
    EXPECT_EQ(Prompts(), 1);
    StandIns().beingWritten.clear();
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(LastOpened(), "C:\\Faxe\\c.tif");
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 9, 30));
}

} // namespace

namespace {

// The settings file never says that the clock's own second is done, so that a fax stamped in the
// recorded second that comes after the pass is newer than the record after a restart; once the
// clock has left that second, a pass writes it.
struct StopCase {
    const char* name;
    bool passAfterTheSecond; // a pass came once the clock had left the recorded second
    Paths openedAfterRestart;
};

const StopCase kStops[] = {
    { "InTheRecordedSecond", false, { "C:\\Faxe\\fax1.tif", "C:\\Faxe\\fax2.tif" } },
    { "AfterAPassInTheNextSecond", true, {} },
};

class StopAfterAPass : public WatchPass, public testing::WithParamInterface<StopCase> {};

TEST_P(StopAfterAPass, LosesNoFaxOfTheRecordedSecond)
{
    const StopCase& c = GetParam();
    Lay({ MakeEntry("fax1.tif", kNow, kNow) });
    Answer({ IDOK, IDOK });
    Pass();
    Pass(); // its second look, in the same second
    ASSERT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax1.tif" }));
    if (c.passAfterTheSecond) {
        StandIns().now += 1;
        Pass();
    } else {
        Lay({ MakeEntry("fax1.tif", kNow, kNow), MakeEntry("fax2.tif", kNow, kNow) });
    }
    StandIns().shellOpened.clear();
    Restart();
    StandIns().now += 60;
    Pass();
    EXPECT_EQ(Opened(), c.openedAfterRestart);
}

INSTANTIATE_TEST_SUITE_P(Cases, StopAfterAPass, testing::ValuesIn(kStops),
                         [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// A file of the recorded second that a writer is still at work on, come after that pass, keeps the
// second open in the settings file also once the clock has left it: a stop before the writer is done
// then offers it after the restart.
TEST_F(StopAfterAPass, FileBeingWrittenInTheRecordedSecondKeepsItOpen)
{
    const FindData fax1 = MakeEntry("fax1.tif", kNow, kNow);
    Lay({ fax1 });
    Answer({ IDOK, IDOK, IDOK });
    Pass();
    Pass();
    Lay({ fax1, MakeEntry("fax2.tif", kNow, kNow) });
    StandIns().beingWritten = { "fax2.tif" };
    StandIns().now += 1;
    Pass();
    StandIns().shellOpened.clear();
    Restart();
    StandIns().beingWritten.clear();
    StandIns().now += 60;
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax1.tif", "C:\\Faxe\\fax2.tif" }));
}

} // namespace
