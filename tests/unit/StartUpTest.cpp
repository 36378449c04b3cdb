#include "app/StartUp.h"
#include "app/WatchLoop.h"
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
    EXPECT_EQ(StandIns().claimsTaken, (std::vector<std::string>{ m_settings }));

    Start({ m_program, "C:\\Andere\\" });
    EXPECT_EQ(StandIns().claimsTaken.back(), m_settings) << "folder mode takes its turn too";
}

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
