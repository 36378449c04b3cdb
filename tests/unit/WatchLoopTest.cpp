#include "WatchPassFixture.h"

namespace {

TEST_F(WatchPass, FirstPassAfterFolderModeStartOffersEverythingAndRecordsTheNewest)
{
    Lay({ MakeEntry("fax0001.tif", T, T - 5), MakeEntry("fax0002.tif", T + 1, T + 3) });
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\fax0002.tif" }));
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 3, 30));
    EXPECT_EQ(m_state.settings.LastTime, T + 3);
    EXPECT_EQ(StandIns().sleeps, (std::vector<DWORD>{ 30000 }));
    EXPECT_EQ(StandIns().openListings, 0);
}

TEST_F(WatchPass, IgnoreOpensNothingAndNeverOffersThoseEntriesAgain)
{
    Lay({ MakeEntry("fax0001.tif", T, T), MakeEntry("fax0002.tif", T + 1, T + 1) });
    Answer({ IDCANCEL });
    Pass();
    Pass();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 1, 30));
}

TEST_F(WatchPass, NewEntriesOfALaterPassAskAgain)
{
    Lay({ MakeEntry("fax0001.tif", T, T) });
    Answer({ IDOK, IDOK });
    Pass();
    Lay({ MakeEntry("fax0001.tif", T, T), MakeEntry("fax0002.tif", T + 60, T + 60) });
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\fax0002.tif" }));
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 60, 30));
}

TEST_F(WatchPass, PromptThatCouldNotBeShownAsksAgainAtTheNextNewEntry)
{
    Lay({ MakeEntry("a.tif", T, T), MakeEntry("b.tif", T + 1, T + 1), MakeEntry("c.tif", T + 2, T + 2) });
    Answer({ -1, IDOK });
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\b.tif", "C:\\Faxe\\c.tif" }));
    EXPECT_EQ(m_state.settings.LastTime, T + 2) << "a.tif still counts as met";
}

TEST_F(WatchPass, WhichEntriesAreNew)
{
    m_state.settings.LastTime = T;
    m_state.newestTime = T;
    Lay({
        MakeEntry("alt.tif", T - 100, T - 100), MakeEntry("gleich.tif", T, T),
        MakeEntry("kopiert.tif", T - 86400, T + 5),      // old write time, new creation time
        MakeEntry("geaendert.tif", T + 7, T - 86400),    // new write time, old creation time
        MakeEntry(".notes", T + 500, T + 500),           // dot names are passed over entirely
        MakeEntry("Unterordner", T + 2, T + 2, kFolder), // a folder is new like a file
    });
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened(),
              (Paths{ "C:\\Faxe\\kopiert.tif", "C:\\Faxe\\geaendert.tif", "C:\\Faxe\\Unterordner\\" }));
    EXPECT_EQ(m_state.settings.LastTime, T + 7);
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 7, 30));
}

TEST_F(WatchPass, NothingNewWritesNothing)
{
    m_state.settings.LastTime = T;
    m_state.newestTime = T;
    Lay({ MakeEntry("alt.tif", T - 100, T) });
    Pass();
    Lay({});
    Pass();
    EXPECT_EQ(Prompts(), 0);
    EXPECT_FALSE(Exists(m_settingsPath));
    EXPECT_EQ(StandIns().sleeps.size(), 2u);
}

TEST_F(WatchPass, NegativeLastTimeIsRecordedAsZeroEvenInAnEmptyFolder)
{
    m_state.settings.LastTime = -5;
    Lay({});
    Pass();
    EXPECT_EQ(Prompts(), 0);
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", 0, 30));
    EXPECT_EQ(m_state.settings.LastTime, 0);
}

TEST_F(WatchPass, DeletedEntriesChangeNothing)
{
    Lay({ MakeEntry("fax0001.tif", T, T) });
    Answer({ IDOK });
    Pass();
    const std::string recorded = Settings();
    Lay({});
    Pass();
    EXPECT_EQ(m_state.settings.LastTime, T);
    EXPECT_EQ(Settings(), recorded);
    // What is gone is forgotten: one put back in LastTime's second, as by a move, is offered again.
    Lay({ MakeEntry("fax0001.tif", T, T) });
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(m_state.settings.LastTime, T);
    EXPECT_EQ(Settings(), recorded);
}

TEST_F(WatchPass, FolderThatCannotBeListedOnlySleeps)
{
    m_state.searchPattern = "C:\\Weg\\*";
    Pass();
    EXPECT_EQ(StandIns().patternsListed, (Paths{ "C:\\Weg\\*" }));
    EXPECT_EQ(Prompts(), 0);
    EXPECT_FALSE(Exists(m_settingsPath));
    EXPECT_EQ(StandIns().sleeps, (std::vector<DWORD>{ 30000 }));
}

TEST_F(WatchPass, DirWithoutClosingBackslashListsItsNeighboursAndRunsNamesTogether)
{
    m_state.settings.Dir = "C:\\Faxe";
    m_state.searchPattern = "C:\\Faxe*";
    Lay({ MakeEntry("Faxe", T, T, kFolder), MakeEntry("Faxe2.tif", T, T) });
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\FaxeFaxe\\", "C:\\FaxeFaxe2.tif" }));
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe", T, 30));
}

TEST_F(WatchPass, SettingsFileThatCannotBeWrittenStillAdvancesInMemory)
{
    m_state.settingsPath = "/nonexistent-velkaron/Velkaron.vlk";
    Lay({ MakeEntry("fax0001.tif", T, T) });
    Answer({ IDOK, IDOK });
    Pass();
    Pass();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(m_state.settings.LastTime, T);
}

TEST_F(WatchPass, ProgramsScriptsAndFilesWithoutTypeAreNeverOpenedButCountAsMet)
{
    StandIns().dangerousToSystem = { ".xyz" };
    Lay({
        MakeEntry("Rechnung.pdf.exe", T + 9, T + 9), MakeEntry("fax0001.tif", T, T),
        MakeEntry("Start.BAT", T, T), MakeEntry("link.lnk", T, T), MakeEntry("skript.js", T, T),
        MakeEntry("tarnung.exe. .", T, T),     // Windows opens this as tarnung.exe
        MakeEntry("bekannt.xyz", T, T),        // a type the system knows to be dangerous
        MakeEntry("Paket.AppInstaller", T, T), // installers, disk images, add-ins ...
        MakeEntry("abbild.iso", T, T), MakeEntry("Makro.xlam", T, T), MakeEntry("Verbindung.rdp", T, T),
        MakeEntry("skript.sh", T, T),
        MakeEntry("Rechnung", T, T),           // no type: the shell would look for Rechnung.exe
        MakeEntry("ohne.", T, T),              // no type once Windows drops the dot
        MakeEntry("Scans.exe", T, T, kFolder), // a folder, whatever its name
    });
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\Scans.exe\\" }));
    EXPECT_EQ(m_state.settings.LastTime, T + 9);
}

TEST_F(WatchPass, OnlyDangerousEntriesRaiseNoPrompt)
{
    Lay({ MakeEntry("virus.scr", T, T), MakeEntry("setup.msi", T, T), MakeEntry("Rechnung", T, T) });
    Pass();
    EXPECT_EQ(Prompts(), 0);
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T, 30));
}

TEST_F(WatchPass, FaxInTheSameSecondAsTheRecordedOneIsOfferedOnce)
{
    Lay({ MakeEntry("fax0001.tif", T, T) });
    Answer({ IDOK, IDOK, IDOK });
    Pass();
    Lay({ MakeEntry("fax0001.tif", T, T), MakeEntry("fax0002.tif", T, T - 1) });
    Pass();
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\fax0002.tif" }));
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T, 30)) << "the file does not change";
}

TEST_F(WatchPass, AfterStartEntriesAtTheRecordedSecondAreNotOfferedAgain)
{
    m_state.settings.LastTime = T; // read from the settings file
    Lay({ MakeEntry("fax0001.tif", T, T), MakeEntry("fax0002.tif", T, T) });
    Answer({ IDOK });
    Pass();
    Pass();
    EXPECT_EQ(Prompts(), 0);
    Lay({ MakeEntry("fax0001.tif", T, T), MakeEntry("fax0002.tif", T, T), MakeEntry("fax0003.tif", T, T) });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0003.tif" }));
}

// A name dealt with at an older second says nothing about an entry of that name in LastTime's
// second: a fax written anew under an old name is offered.
TEST_F(WatchPass, NameMetAtAnOlderSecondIsOfferedAgainInTheRecordedOne)
{
    Lay({ MakeEntry("fax.tif", T, T) });
    Answer({ IDOK, IDOK, IDOK });
    Pass();
    Lay({ MakeEntry("fax.tif", T, T), MakeEntry("anderes.tif", T + 5, T + 5) });
    Pass();
    Lay({ MakeEntry("fax.tif", T + 5, T + 5), MakeEntry("anderes.tif", T + 5, T + 5) });
    Pass();
    EXPECT_EQ(Prompts(), 3);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax.tif", "C:\\Faxe\\anderes.tif", "C:\\Faxe\\fax.tif" }));
}

struct IntervalCase {
    const char* name;
    int32_t checkTime;
    DWORD milliseconds;
};

void PrintTo(const IntervalCase& c, std::ostream* out) { *out << c.name; }

const IntervalCase kIntervals[] = {
    { "Default", 30, 30000 },
    { "Zero", 0, 0 },
    { "MinusOneWrapsToAbout50Days", -1, 4294966296u },
    { "LargestWithoutWrapping", 4294967, 4294967000u },
    { "WrapsIn32Bits", 4294968, 704 },
    { "LargestWrapsLikeMinusOne", INT32_MAX, 4294966296u },
    { "SmallestWrapsToZero", INT32_MIN, 0 },
};

class WatchInterval : public testing::TestWithParam<IntervalCase> {
protected:
    void SetUp() override { ResetStandIns(); }
    void TearDown() override { ResetStandIns(); }
};

TEST_P(WatchInterval, SleepsCheckTimeSecondsIn32BitArithmetic)
{
    WatchState state;
    state.settings.CheckTime = GetParam().checkTime;
    state.searchPattern = "C:\\Faxe\\*";
    RunWatchPass(state);
    EXPECT_EQ(StandIns().sleeps, (std::vector<DWORD>{ GetParam().milliseconds }));
}

INSTANTIATE_TEST_SUITE_P(Cases, WatchInterval, testing::ValuesIn(kIntervals),
                         [](const testing::TestParamInfo<IntervalCase>& info) { return info.param.name; });

} // namespace
