#include "app/StartUp.h"
#include "app/WatchLoop.h"
#include "platform/SettingsClaim.h"
#include "platform/Paths.h"
#include "platform/host/StandIns.h"
#include "SettingsBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PathCase {
    const char* name;
    const char* input;
    const char* expected;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

const PathCase kSettingsPaths[] = {
    { "Extension", "C:\\Tools\\Velkaron.exe", "C:\\Tools\\Velkaron.vlk" },
    { "NoExtension", "Velkaron", "Velkaron.vlk" },
    { "NoExtensionInFolder", "C:\\Tools\\Velkaron", "Velkaron.vlk" },
    { "DotInFolderName", "C:\\my.tools\\prog", "C:\\my.vlk" },
    { "ParentFolderDots", "..\\prog", "..vlk" },
    { "TwoExtensions", "C:\\Velkaron.exe.bak", "C:\\Velkaron.exe.vlk" },
};

// "\x83\x5C" is ソ in Shift-JIS: its trail byte is the backslash's.
struct ArgumentCase {
    const char* name;
    bool shiftJis;
    const char* argument;
    const char* dir;
    const char* pattern;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

const ArgumentCase kArguments[] = {
    { "FileInFolder", false, "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\", "C:\\Faxe\\*" },
    { "FolderWithClosingBackslash", false, "C:\\Faxe\\", "C:\\Faxe\\", "C:\\Faxe\\*" },
    { "FolderWithoutClosingBackslash", false, "C:\\Faxe", "C:\\", "C:\\*" },
    { "Share", false, "\\\\server\\Faxe\\", "\\\\server\\Faxe\\", "\\\\server\\Faxe\\*" },
    { "NoSeparatorWatchesCurrentFolder", false, "Faxe", "", "*" },
    { "ColonNotAfterDriveLetter", false, "Faxe:neu", "", "*" },
    { "SlashFolder", false, "C:/Faxe/", "C:/Faxe/", "C:/Faxe/*" },
    { "SlashFileInFolder", false, "C:/Faxe/fax0001.tif", "C:/Faxe/", "C:/Faxe/*" },
    { "SlashFolderWithoutClosingSlash", false, "C:/Faxe", "C:/", "C:/*" },
    { "SlashShare", false, "//server/Faxe/", "//server/Faxe/", "//server/Faxe/*" },
    { "DriveRelativeFile", false, "D:fax.tif", "D:", "D:*" },
    { "DriveOnly", false, "d:", "d:", "d:*" },
    { "BackslashBeforeSlashes", false, "C:\\Faxe/neu/fax.tif", "C:\\", "C:\\*" },
    { "SlashBeforeBackslash", false, "C:/Faxe\\fax.tif", "C:/Faxe\\", "C:/Faxe\\*" },
    { "FolderEndingInDoubleByte", true, "C:\\Faxe\x83\x5C\\", "C:\\Faxe\x83\x5C\\", "C:\\Faxe\x83\x5C\\*" },
    { "TrailByteAfterLastBackslash", true, "C:\\Faxe\\\x83\x5C", "C:\\Faxe\\", "C:\\Faxe\\*" },
    { "SameBytesInSingleByteCodePage", false, "C:\\Faxe\\\x83\x5C", "C:\\Faxe\\\x83\x5C",
      "C:\\Faxe\\\x83\x5C*" },
    { "TrailByteWithSlash", true, "C:/Faxe/\x83\x5C", "C:/Faxe/", "C:/Faxe/*" },
    { "TrailByteAfterDrive", true, "D:\x83\x5C", "D:", "D:*" },
    { "TrailByteOnly", true,
      "\x83\x5C"
      "fax.tif",
      "", "*" },
};

class SettingsPath : public testing::TestWithParam<PathCase> {};

std::string CaseName(const testing::TestParamInfo<PathCase>& info) { return info.param.name; }
std::string ArgumentName(const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; }

TEST_P(SettingsPath, ReplacesTheLastExtension)
{
    EXPECT_STREQ(SettingsPathFor(GetParam().input), GetParam().expected);
}

// One argument: what is watched, and the folder part that others take of a search pattern.
class ArgumentFolder : public testing::TestWithParam<ArgumentCase> {
protected:
    void SetUp() override { ResetStandIns(); }
    void TearDown() override { ResetStandIns(); }
};

TEST_P(ArgumentFolder, WatchesTheFolderPartWithItsPattern)
{
    const ArgumentCase& c = GetParam();
    StandIns().shiftJisCodePage = c.shiftJis;
    StandIns().arguments = { "C:\\Tools\\Velkaron.exe", c.argument };
    const WatchState state = StartUp(GetCommandLineArgs());
    EXPECT_STREQ(state.settings.Dir, c.dir);
    EXPECT_STREQ(state.searchPattern, c.pattern);
    EXPECT_STREQ(FolderOfArgument(c.argument), c.dir);
    EXPECT_STREQ(FolderOfArgument(c.pattern), c.dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsPath, testing::ValuesIn(kSettingsPaths), CaseName);
INSTANTIATE_TEST_SUITE_P(Cases, ArgumentFolder, testing::ValuesIn(kArguments), ArgumentName);

void ExpectState(const WatchState& state, const char* dir, const char* pattern, int32_t lastTime,
                 int32_t checkTime)
{
    EXPECT_STREQ(state.settings.Dir, dir);
    EXPECT_STREQ(state.searchPattern, pattern);
    EXPECT_EQ(state.settings.LastTime, lastTime);
    EXPECT_EQ(state.settings.CheckTime, checkTime);
    EXPECT_EQ(state.newestTime, 0) << "does not start at LastTime";
}

class StartUpTest : public testing::Test {
protected:
    void SetUp() override { ResetStandIns(); }
    void TearDown() override { ResetStandIns(); }

    WatchState Start(std::vector<std::string> arguments)
    {
        StandIns().arguments = std::move(arguments);
        return StartUp(GetCommandLineArgs());
    }

    TempFolder m_folder;
    const std::string m_program = m_folder.Path("Velkaron.exe");
    const std::string m_settings = m_folder.Path("Velkaron.vlk");
};

TEST_F(StartUpTest, OneArgumentWatchesItsFolderAndLeavesTheSettingsFileUnread)
{
    WriteBytes(m_settings, "<Dir>X:\\</Dir>\n<LastTime>99</LastTime>\n<CheckTime>5</CheckTime>\n");
    const WatchState state = Start({ m_program, "C:\\Faxe\\fax0001.tif" });
    EXPECT_STREQ(state.settingsPath, m_settings.c_str());
    ExpectState(state, "C:\\Faxe\\", "C:\\Faxe\\*", 0, 30);
}

TEST_F(StartUpTest, SettingsModeReadsTheFileBesideTheProgram)
{
    WriteBytes(m_settings,
               "<Dir>C:\\Faxe\\</Dir>\r\n<LastTime>1700000000</LastTime>\r\n<CheckTime>1</CheckTime>\r\n");
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{ { m_program }, { m_program, "C:\\Andere\\", "zweites" } }) {
        ExpectState(Start(arguments), "C:\\Faxe\\", "C:\\Faxe\\*", 1700000000, 1);
    }
}

TEST_F(StartUpTest, SettingsModeKeepsDefaultsTheFileDoesNotHold)
{
    WriteBytes(m_settings, "<Dir>C:\\Faxe</Dir>\n");
    ExpectState(Start({ m_program }), "C:\\Faxe", "C:\\Faxe*", 0, 30); // used exactly as read

    WriteBytes(m_settings, "");
    EXPECT_STREQ(Start({ m_program }).searchPattern, "*");
}

// The set-up starts the program once with the folder, so that the autostart without argument
// finds it in the settings file, also where the folder holds nothing yet.
TEST_F(StartUpTest, FolderModeRecordsTheFolderAtTheFirstPassThatListsIt)
{
    struct {
        const char* name;
        std::vector<FindData> folder;
        std::string written; // empty: nothing
    } const cases[] = {
        { "Empty",
          { MakeEntry(".", 1600000000, 1600000000), MakeEntry("..", 1600000000, 1600000000) },
          SettingsBytes("C:\\Faxe\\", 0, 30) },
        { "CannotBeListed", {}, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(m_settings.c_str());
        WatchState state = Start({ m_program, "C:\\Faxe\\" });
        StandIns().listings["C:\\Faxe\\*"] = c.folder;
        RunWatchPass(state);
        EXPECT_EQ(Exists(m_settings), !c.written.empty());
        EXPECT_EQ(ReadBytes(m_settings), c.written);
        RunWatchPass(state);
        EXPECT_EQ(StandIns().replacedWith.size(), c.written.empty() ? 0u : 1u) << "written once";
        StandIns().replacedWith.clear();
    }
}

TEST_F(StartUpTest, SettingsModeWithoutSettingsFileEndsWithExitCode1)
{
    EXPECT_EXIT(Start({ m_program }), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(Start({ m_program, "a", "b" }), testing::ExitedWithCode(1), "");
}

// The newest start takes over: the one watching writes its last record as it yields, and only
// then is the settings file read.
TEST_F(StartUpTest, SettingsFileIsReadOnlyOnceTheTurnIsTaken)
{
    WriteBytes(m_settings, "<Dir>C:\\Faxe\\</Dir>\n<LastTime>100</LastTime>\n");
    StandIns().whileTakingOver = [&] {
        WriteBytes(m_settings, "<Dir>C:\\Faxe\\</Dir>\n<LastTime>200</LastTime>\n");
    };
    ExpectState(Start({ m_program }), "C:\\Faxe\\", "C:\\Faxe\\*", 200, 30);
    EXPECT_EQ(StandIns().claimsTaken,
              (std::vector<std::string>{ CSettingsClaim::KeyFor("C:\\Faxe\\").operator const char*() }));
}

// Two watchers of two folders share the settings file: where the other one wrote its folder while
// this start waited, that folder's turn is taken, and its record is what is watched.
TEST_F(StartUpTest, SettingsModeTakesTheTurnOfTheFolderTheFileNamesOnceItHoldsOne)
{
    WriteBytes(m_settings, "<Dir>C:\\Faxe\\</Dir>\n<LastTime>100</LastTime>\n");
    StandIns().whileTakingOver = [&] {
        if (StandIns().claimsTaken.size() == 1)
            WriteBytes(m_settings, "<Dir>D:\\Faxe2\\</Dir>\n<LastTime>300</LastTime>\n");
        else
            WriteBytes(m_settings, "<Dir>D:\\Faxe2\\</Dir>\n<LastTime>400</LastTime>\n");
    };
    ExpectState(Start({ m_program }), "D:\\Faxe2\\", "D:\\Faxe2\\*", 400, 30);
    EXPECT_EQ(StandIns().claimsTaken,
              (std::vector<std::string>{ CSettingsClaim::KeyFor("C:\\Faxe\\").operator const char*(),
                                         CSettingsClaim::KeyFor("D:\\Faxe2\\").operator const char*() }));
}

// Watchers that go on writing their folders by turns: the start gives up changing turns and
// watches what it read last.
TEST_F(StartUpTest, SettingsModeChangesTurnsAFewTimesAtMost)
{
    WriteBytes(m_settings, "<Dir>C:\\Faxe\\</Dir>\n");
    StandIns().whileTakingOver = [&] {
        const bool odd = StandIns().claimsTaken.size() % 2 == 1;
        WriteBytes(m_settings, odd ? "<Dir>D:\\Faxe2\\</Dir>\n" : "<Dir>C:\\Faxe\\</Dir>\n");
    };
    const WatchState state = Start({ m_program });
    EXPECT_EQ(StandIns().claimsTaken.size(), 3u);
    EXPECT_STREQ(state.settings.Dir, "D:\\Faxe2\\");
}

// Two starts in one session and whether they take the same turn: one watcher per folder,
// however its path is spelled and whichever mode named it, and per user.
struct TurnStart {
    const char* program;  // a file of that name in the test's folder
    const char* argument; // nullptr: settings mode, with fileDir in the settings file
    const char* fileDir;
    const char* user;
};

struct TurnCase {
    const char* name;
    TurnStart first;
    TurnStart second;
    bool sameTurn;
};

void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.name; }

const char kUser[] = "S-1-5-21-7-7-7-1001";

const TurnCase kTurns[] = {
    { "OneFolderSpelledTwoWays",
      { "Velkaron.exe", "C:\\Faxe\\", "", kUser },
      { "Velkaron.exe", "c:/faxe/fax0001.tif", "", kUser },
      true },
    { "FolderModeAndSettingsModeOnOneFolder",
      { "Velkaron.exe", "C:\\Faxe\\", "", kUser },
      { "Velkaron.exe", nullptr, "C:\\Faxe\\", kUser },
      true },
    { "RelativeArgumentAndItsFullPath",
      { "Velkaron.exe", "Faxe\\", "", kUser },
      { "Velkaron.exe", "C:\\Arbeit\\Faxe\\", "", kUser },
      true },
    { "DirWithoutClosingBackslashIsItsParent",
      { "Velkaron.exe", nullptr, "C:\\Faxe", kUser },
      { "Velkaron.exe", "C:\\", "", kUser },
      true },
    { "TwoCopiesOfTheProgramOnOneFolder",
      { "Velkaron.exe", "C:\\Faxe\\", "", kUser },
      { "Kopie.exe", "C:\\Faxe\\", "", kUser },
      true },
    { "TwoFoldersWithOneProgram",
      { "Velkaron.exe", "C:\\Faxe\\", "", kUser },
      { "Velkaron.exe", "D:\\Faxe2\\", "", kUser },
      false },
    { "SettingsModeAndAnotherFolder",
      { "Velkaron.exe", nullptr, "C:\\Faxe\\", kUser },
      { "Velkaron.exe", "D:\\Faxe2\\", "", kUser },
      false },
    { "SubFolderIsAnotherFolder",
      { "Velkaron.exe", "C:\\Faxe\\", "", kUser },
      { "Velkaron.exe", "C:\\Faxe\\Neu\\", "", kUser },
      false },
    { "AnotherUserOnOneFolder",
      { "Velkaron.exe", "C:\\Faxe\\", "", kUser },
      { "Velkaron.exe", "C:\\Faxe\\", "", "S-1-5-21-7-7-7-1002" },
      false },
};

class TurnOfAStart : public testing::TestWithParam<TurnCase> {
protected:
    void SetUp() override { ResetStandIns(); }
    void TearDown() override { ResetStandIns(); }

    // The name of the turn that the start took.
    std::string TurnOf(const TurnStart& start)
    {
        const std::string program = m_folder.Path(start.program);
        StandIns().userSid = start.user;
        StandIns().arguments = { program };
        if (start.argument)
            StandIns().arguments.push_back(start.argument);
        else
            WriteBytes(SettingsPathFor(program.c_str()).operator const char*(),
                       "<Dir>" + std::string(start.fileDir) + "</Dir>\n");
        StandIns().claimsTaken.clear();
        StartUp(GetCommandLineArgs());
        return StandIns().claimsTaken.empty() ? "" : StandIns().claimsTaken.back();
    }

    TempFolder m_folder;
};

TEST_P(TurnOfAStart, IsOnePerFolderAndUserInTheSession)
{
    const TurnCase& c = GetParam();
    const std::string first = TurnOf(c.first);
    const std::string second = TurnOf(c.second);
    EXPECT_EQ(first == second, c.sameTurn) << first << "\n" << second;
    for (const auto& [turn, start] : { std::make_pair(first, c.first), std::make_pair(second, c.second) }) {
        EXPECT_EQ(turn.rfind("Local\\", 0), 0u) << turn << ": not in the session's namespace";
        EXPECT_NE(turn.find(start.user), std::string::npos) << turn << ": not the user's own";
        EXPECT_EQ(turn.find('\\', 6), std::string::npos) << turn << ": a backslash makes no object's name";
    }
}

std::string TurnName(const testing::TestParamInfo<TurnCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, TurnOfAStart, testing::ValuesIn(kTurns), TurnName);

TEST_F(StartUpTest, StartSupersededWhileItWaitsEndsWithExitCode0)
{
    WriteBytes(m_settings, "<Dir>C:\\Faxe\\</Dir>\n");
    StandIns().newerWhileTaking = true;
    EXPECT_EXIT(Start({ m_program }), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(Start({ m_program, "C:\\Andere\\" }), testing::ExitedWithCode(0), "");
}

// Windows' Editor saves the settings file in UTF-8 once an umlaut is typed into its Dir. Where
// only that reading names a folder, the folder is listed, watched and opened from by the path
// that reaches it, and the file keeps its Dir byte for byte.
struct Utf8DirCase {
    const char* name;
    std::string fileStart;
    const char* dir;
    const char* folder; // the path the system reaches it by; nullptr: Dir itself
};

void PrintTo(const Utf8DirCase& c, std::ostream* out) { *out << c.name; }

const int64_t T = 1700000000;
const std::string kByteOrderMark = "\xEF\xBB\xBF";

const Utf8DirCase kUtf8Dirs[] = {
    { "Utf8Umlaut", "", "C:\\Fax Eingang \xC3\x84\\", "C:\\Fax Eingang \xC4\\" },
    { "Utf8UmlautAfterAByteOrderMark", kByteOrderMark, "C:\\Fax Eingang \xC3\x84\\",
      "C:\\Fax Eingang \xC4\\" },
    { "Utf8BeyondTheCodePageByItsShortName", "",
      "C:\\Faxe \xC5\x81\xC3\xB3"
      "d\xC5\xBA\\",
      "C:\\FAXELD~1\\" },
    { "AnsiUmlautAsItIs", "", "C:\\Fax Eingang \xC4\\", nullptr },
    { "AnsiUmlautAfterAByteOrderMark", kByteOrderMark, "C:\\Fax Eingang \xC4\\", nullptr },
};

class SettingsFileDir : public StartUpTest, public testing::WithParamInterface<Utf8DirCase> {};

TEST_P(SettingsFileDir, WatchesTheFolderItNamesAndWritesItBackAsRead)
{
    const Utf8DirCase& c = GetParam();
    const std::string folder = c.folder ? c.folder : c.dir;
    if (c.folder)
        StandIns().foldersOfUtf8Dirs[c.dir] = c.folder;
    StandIns().watchable = true;
    WriteBytes(m_settings, c.fileStart + SettingsBytes(c.dir, T - 100, 30));
    StandIns().listings[folder + "*"] = { MakeEntry(".", T - 9000, T - 9000),
                                          MakeEntry("..", T - 9000, T - 9000), MakeEntry("fax.tif", T, T) };
    StandIns().dialogAnswers = { IDOK };

    WatchState state = Start({ m_program });
    state.quietBeforePass = true;
    RunWatchPass(state);

    EXPECT_EQ(StandIns().changeLog.front(), "watch " + folder);
    EXPECT_EQ(StandIns().patternsListed, (std::vector<std::string>{ folder + "*", folder + "*" }));
    EXPECT_EQ(StandIns().shellOpened, (std::vector<std::string>{ folder + "fax.tif" }));
    EXPECT_EQ(ReadBytes(m_settings), SettingsBytes(c.dir, T, 30));
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileDir, testing::ValuesIn(kUtf8Dirs),
                         [](const testing::TestParamInfo<Utf8DirCase>& info) { return info.param.name; });

// A share that is reached only after the logon's start.
TEST_F(StartUpTest, Utf8DirOfAFolderNotThereAtTheStartIsLookedUpAgainAtEachPass)
{
    const std::string dir = "\\\\srv\\Fax Eingang \xC3\x84\\";
    const std::string folder = "\\\\srv\\Fax Eingang \xC4\\";
    StandIns().dirsOfNoFolder = { dir };
    WriteBytes(m_settings, SettingsBytes(dir, T - 100, 30));
    StandIns().listings[folder + "*"] = { MakeEntry("fax.tif", T, T) };
    StandIns().dialogAnswers = { IDOK };
    WatchState state = Start({ m_program });
    state.quietBeforePass = true;
    RunWatchPass(state);
    EXPECT_EQ(StandIns().patternsListed, (std::vector<std::string>{ dir + "*" }));

    StandIns().dirsOfNoFolder.clear();
    StandIns().foldersOfUtf8Dirs[dir] = folder;
    RunWatchPass(state);
    RunWatchPass(state);
    EXPECT_EQ(StandIns().shellOpened, (std::vector<std::string>{ folder + "fax.tif" }));
    EXPECT_EQ(StandIns().patternsListed.back(), folder + "*");
    EXPECT_EQ(ReadBytes(m_settings), SettingsBytes(dir, T, 30));
}

TEST_F(StartUpTest, StartWithoutASettingsFileLeavesTheOneWatchingAlone)
{
    StandIns().whileTakingOver = [] { std::_Exit(2); };
    EXPECT_EXIT(Start({ m_program }), testing::ExitedWithCode(1), "");
}

} // namespace
