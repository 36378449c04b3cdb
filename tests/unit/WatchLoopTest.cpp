#include "app/WatchLoop.h"
#include "platform/host/StandIns.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

const int32_t T = 1700000000;

std::string SettingsBytes(const char* dir, int32_t lastTime, int32_t checkTime)
{
    return "<?xml version=\"1.0\"?>\n"
           " <Velkaron>\n"
           " <!-- Time of last Fax, Path and how often the program should check for new faxes -->\n"
           "  <Dir>" + std::string(dir) + "</Dir>\n"
           "  <LastTime>" + std::to_string(lastTime) + "</LastTime>\n"
           "  <CheckTime>" + std::to_string(checkTime) + "</CheckTime>\n"
           " </Velkaron>\n";
}

class WatchPass : public testing::Test {
protected:
    void SetUp() override
    {
        ResetStandIns();
        m_state.settings.Dir = "C:\\Faxe\\";
        m_state.searchPattern = "C:\\Faxe\\*";
        m_state.settingsPath = m_settingsPath.c_str();
    }
    void TearDown() override { ResetStandIns(); }

    // The folder as the next passes list it: "." and ".." first, as listings give them.
    void Lay(std::vector<FindData> entries)
    {
        entries.insert(entries.begin(), { MakeEntry(".", T - 9000, T - 9000), MakeEntry("..", T - 9000, T - 9000) });
        StandIns().listings[std::string(m_state.searchPattern)] = std::move(entries);
    }

    void Answer(std::vector<int> answers) { StandIns().dialogAnswers = std::move(answers); }

    void Pass() { RunWatchPass(m_state); }

    const Paths& Opened() const { return StandIns().shellOpened; }
    int Prompts() const { return StandIns().dialogsShown; }
    std::string Settings() const { return ReadBytes(m_settingsPath); }

    TempFolder m_folder;
    const std::string m_settingsPath = m_folder.Path("Velkaron.vlk");
    WatchState m_state;
};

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
        MakeEntry("alt.tif", T - 100, T - 100),
        MakeEntry("gleich.tif", T, T),
        MakeEntry("kopiert.tif", T - 86400, T + 5),   // old write time, new creation time
        MakeEntry("geaendert.tif", T + 7, T - 86400), // new write time, old creation time
        MakeEntry(".notes", T + 500, T + 500),        // dot names are passed over entirely
        MakeEntry("Unterordner", T + 2, T + 2, 0x10), // a folder is new like a file
    });
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\kopiert.tif", "C:\\Faxe\\geaendert.tif", "C:\\Faxe\\Unterordner" }));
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
    Lay({ MakeEntry("fax0001.tif", T, T) });
    Pass();
    EXPECT_EQ(Prompts(), 1);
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
    Lay({ MakeEntry("Faxe", T, T, 0x10), MakeEntry("Faxe2.tif", T, T) });
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\FaxeFaxe", "C:\\FaxeFaxe2.tif" }));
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

TEST_F(WatchPass, ProgramsAndScriptsAreNeverOpenedButCountAsMet)
{
    StandIns().dangerousToSystem = { ".xyz" };
    Lay({
        MakeEntry("Rechnung.pdf.exe", T + 9, T + 9),
        MakeEntry("fax0001.tif", T, T),
        MakeEntry("Start.BAT", T, T),
        MakeEntry("link.lnk", T, T),
        MakeEntry("skript.js", T, T),
        MakeEntry("tarnung.exe. .", T, T),   // Windows opens this as tarnung.exe
        MakeEntry("bekannt.xyz", T, T),      // a type the system knows to be dangerous
        MakeEntry("Scans.exe", T, T, 0x10),  // a folder, whatever its name
        MakeEntry("exe", T, T),
    });
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\Scans.exe", "C:\\Faxe\\exe" }));
    EXPECT_EQ(m_state.settings.LastTime, T + 9);
}

TEST_F(WatchPass, OnlyDangerousEntriesRaiseNoPrompt)
{
    Lay({ MakeEntry("virus.scr", T, T), MakeEntry("setup.msi", T, T) });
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
