/*
 * Checks how the settings file is saved, read and recovered, working on real files in a temporary
 * folder. Saving is compared byte for byte, and the folder's entries are compared too, so that a
 * stray temporary file shows up. Reading runs over a table of file contents, loaded on top of
 * known starting values. The recovery tests put a cut-off settings file beside numbered temporary
 * files and check which one is taken and whether the settings file is rewritten. Tests that steer
 * the replace, the flush or the temporary file's number do so through StandIns(), which has to be
 * set before SaveSettings runs.
 */
#include "settings/WatchSettings.h"
#include "platform/host/StandIns.h"
#include "SettingsBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a save of C:\Faxe\, 1700000000 and 30 has to produce. Tests that compare with this text
// must save exactly those three values.
const char kWritten[] =
    "<?xml version=\"1.0\"?>\n"
    " <Velkaron>\n"
    " <!-- Time of last Fax, Path and how often the program should check for new faxes -->\n"
    "  <Dir>C:\\Faxe\\</Dir>\n"
    "  <LastTime>1700000000</LastTime>\n"
    "  <CheckTime>30</CheckTime>\n"
    " </Velkaron>\n";

using Names = std::vector<std::string>;

// What a folder holds, in name order.
Names Entries(const std::string& folder)
{
    Names names;
    DIR* listing = opendir(folder.c_str());
    while (const dirent* entry = readdir(listing)) {
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.push_back(entry->d_name);
    }
    closedir(listing);
    // readdir promises no order, so the names are sorted to let a plain vector comparison work.
    // Expected lists must therefore be in name order too.
    std::sort(names.begin(), names.end());
    return names;
}

// The settings path, a dot, the number in decimal, ".tmp".
std::string TemporaryPath(const std::string& path, uint64_t number)
{
    return path + "." + std::to_string(number) + ".tmp";
}

// Starting values unlike those in the files under test. Where a read case expects D:\Vorher\, 11
// or 22, it says that the file left that field alone.
WatchSettings Before()
{
    WatchSettings settings;
    settings.Dir = "D:\\Vorher\\";
    settings.LastTime = 11;
    settings.CheckTime = 22;
    return settings;
}

WatchSettings Load(const std::string& bytes)
{
    WatchSettings settings = Before();
    // The stream is opened for reading, so the const_cast leads to no write into the caller's
    // string. Binary mode and an explicit size let NUL bytes and CR LF through unchanged.
    FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    LoadSettings(file, settings);
    std::fclose(file);
    return settings;
}

// The octal escape ends at the x, which is no octal digit, so the text holds one NUL followed by
// "xe". It has to become a std::string with an explicit length, since the conversion from const
// char* would stop at that NUL. Dir is expected to end there as C:\Fa, while the CheckTime on the
// next line is still read.
const char kWithNul[] = "<Dir>C:\\Fa\0xe\\</Dir>\n<CheckTime>3</CheckTime>\n";

struct ReadCase {
    const char* name;
    std::string bytes;
    // nullptr stands for the long Dir that the test builds itself.
    const char* dir;
    int64_t lastTime;
    int32_t checkTime;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of a dump of the object's bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

std::string Crlf(std::string text)
{
    // After the replacement the LF sits at at + 1, so the search goes on from at + 2. Starting one
    // earlier would find the same LF again and never end.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\r\n");
    return text;
}

// The piece limit explains the last rows. With 1999 x's the first piece is full and <CheckTime>
// opens the second, so 5 is read. With 1995 x's the first piece ends in "<Che" and the second
// starts with "ckTime>", so CheckTime stays 22. In the row with two tags before LastTime, the
// line's first angle belongs to <Velkaron>, and what follows on that line is passed over.
const ReadCase kReadCases[] = {
    { "AsWritten", kWritten, "C:\\Faxe\\", 1700000000, 30 },
    { "CrLfWithClosingTags", Crlf(kWritten), "C:\\Faxe\\", 1700000000, 30 },
    // The Editor's UTF-8 with a byte-order mark: three bytes before the first line.
    { "ByteOrderMark", "\xEF\xBB\xBF" + std::string(kWritten), "C:\\Faxe\\", 1700000000, 30 },
    { "ByteOrderMarkRightBeforeATag", "\xEF\xBB\xBF<Dir>C:\\Fax Eingang \xC3\x84\\</Dir>\n",
      "C:\\Fax Eingang \xC3\x84\\", 11, 22 },
    { "TagsInAnyCaseAndOrder", "<CHECKTIME>7</CHECKTIME>\n<lasttime>5</lasttime>\n\t<dIR>E:\\x\\</dir>\n",
      "E:\\x\\", 5, 7 },
    { "DirWithoutClosingTagKeepsLf", "  <Dir>C:\\Faxe\\\n", "C:\\Faxe\\\n", 11, 22 },
    { "DirWithoutClosingTagKeepsCrLf", "  <Dir>C:\\Faxe\\\r\n", "C:\\Faxe\\\r\n", 11, 22 },
    { "DirWithoutAnyLineEnd", "<Dir>C:\\Faxe", "C:\\Faxe", 11, 22 },
    { "NumberWithoutDigitsIsZero", "<CheckTime>abc</CheckTime>\n", "D:\\Vorher\\", 11, 0 },
    { "NegativeNumber", "<LastTime>-5</LastTime>\n", "D:\\Vorher\\", -5, 22 },
    { "NumberAfterBlanksAndSign", "<CheckTime> +12x</CheckTime>\n", "D:\\Vorher\\", 11, 12 },
    // Time stamps in 64 bits, and numbers beyond what their field holds kept at its bound.
    { "LastTimeBeyond31Bits", "<LastTime>2147483648</LastTime>\n", "D:\\Vorher\\", 2147483648, 22 },
    { "LastTimeBeyond32Bits", "<LastTime>4294967296</LastTime>\n", "D:\\Vorher\\", 4294967296, 22 },
    { "LastTimeIn2040", "<LastTime>2208988800</LastTime>\n", "D:\\Vorher\\", 2208988800, 22 },
    { "LastTimeBeyond64BitsIsHeldAtTheBound", "<LastTime>99999999999999999999</LastTime>\n", "D:\\Vorher\\",
      INT64_MAX, 22 },
    { "NegativeLastTimeBeyond64Bits", "<LastTime>-99999999999999999999</LastTime>\n", "D:\\Vorher\\",
      INT64_MIN, 22 },
    { "CheckTimeBeyond32BitsIsHeldAtTheBound", "<CheckTime>4294967296</CheckTime>\n", "D:\\Vorher\\", 11,
      INT32_MAX },
    { "NegativeCheckTimeBeyond32Bits", "<CheckTime>-2147483649</CheckTime>\n", "D:\\Vorher\\", 11,
      INT32_MIN },
    { "OnlyFirstAngleOfALineCounts", "<Velkaron><Dir>C:\\Faxe\\</Dir><LastTime>5</LastTime>\n",
      "D:\\Vorher\\", 11, 22 },
    { "EmptyFile", "", "D:\\Vorher\\", 11, 22 },
    { "NoElements", "<?xml version=\"1.0\"?>\n<!-- <Dir>C:\\</Dir> -->\n</Dir>\nDir 5\n<\n<D\n",
      "D:\\Vorher\\", 11, 22 },
    { "LastOccurrenceWins",
      "<Dir>A\\</Dir>\n<CheckTime>1</CheckTime>\n<Dir>B\\</Dir>\n<CheckTime>2</CheckTime>\n", "B\\", 11, 2 },
    { "AngleInDirCutsItShort", "<Dir>C:\\a<b&c\\</Dir>\n", "C:\\a", 11, 22 },
    { "AmpersandInDirKept", "<Dir>C:\\A&B\\</Dir>\n", "C:\\A&B\\", 11, 22 },
    { "EmptyDir", "<Dir></Dir>\n", "", 11, 22 },
    { "NulByteEndsThePiece", std::string(kWithNul, sizeof kWithNul - 1), "C:\\Fa", 11, 3 },
    // The piece is cut after 1999 characters: a tag starting the second piece is found...
    { "TagStartingASecondPiece", std::string(1999, 'x') + "<CheckTime>5</CheckTime>\n", "D:\\Vorher\\", 11,
      5 },
    // ...one straddling the cut is not, and neither is the rest of it.
    { "TagStraddlingTwoPieces", std::string(1995, 'x') + "<CheckTime>5</CheckTime>\n", "D:\\Vorher\\", 11,
      22 },
    { "LongDirIsCutAtThePiece", "<Dir>" + std::string(2100, 'd') + "</Dir>\n", nullptr, 11, 22 },
};

class ReadSettings : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadSettings, SetsWhatTheFileHolds)
{
    const ReadCase& c = GetParam();
    const WatchSettings settings = Load(c.bytes);
    // The piece holds 1999 characters and <Dir> takes 5 of them, which leaves 1994 of the 2100
    // d's.
    const std::string expectedDir = c.dir ? c.dir : std::string(1994, 'd');
    EXPECT_EQ(std::string(settings.Dir), expectedDir);
    EXPECT_EQ(settings.LastTime, c.lastTime);
    EXPECT_EQ(settings.CheckTime, c.checkTime);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadSettings, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(WriteSettings, WritesTheSevenLinesByteForByte)
{
    TempFolder folder;
    const std::string path = folder.Path("Velkaron.vlk");
    SaveSettings(path.c_str(), "C:\\Faxe\\", 1700000000, 30);
    EXPECT_EQ(ReadBytes(path), kWritten);

    // A second save over the first, so leftovers of the longer number would show. The & and the
    // angle brackets are written as they are, without XML escaping. The smallest 32-bit number is
    // spelt as a subtraction because 2147483648 does not fit an int.
    SaveSettings(path.c_str(), "\\\\srv\\A&B<C>\\", -2147483647 - 1, -1);
    EXPECT_EQ(ReadBytes(path),
              "<?xml version=\"1.0\"?>\n"
              " <Velkaron>\n"
              " <!-- Time of last Fax, Path and how often the program should check for new faxes -->\n"
              "  <Dir>\\\\srv\\A&B<C>\\</Dir>\n"
              "  <LastTime>-2147483648</LastTime>\n"
              "  <CheckTime>-1</CheckTime>\n"
              " </Velkaron>\n");
    EXPECT_EQ(Entries(folder.Path("")), Names{ "Velkaron.vlk" });
}

TEST(WriteSettings, ReadsBackWhatItWrote)
{
    // The dirs here contain no '<': it would be written unchanged, but reading stops Dir at it, so
    // such a path does not come back whole. The two times just past 32-bit limits are widened
    // before the addition, as INT32_MAX + 1 would overflow and UINT32_MAX + 1 would wrap to 0.
    struct {
        const char* dir;
        int64_t time;
        int32_t interval;
    } const cases[] = {
        { "C:\\Faxe\\", 1700000000, 30 },
        { "", 0, 0 },
        { "\\\\server\\Fax & Scan\\", INT32_MAX, INT32_MAX },
        { "C:\\", INT32_MIN, INT32_MIN },
        { "C:\\Faxe\\", int64_t{ INT32_MAX } + 1, 30 },
        { "C:\\Faxe\\", int64_t{ UINT32_MAX } + 1, 30 },
        { "C:\\Faxe\\", INT64_MAX, 30 },
        { "C:\\Faxe\\", INT64_MIN, 30 },
    };
    TempFolder folder;
    const std::string path = folder.Path("Velkaron.vlk");
    for (const auto& c : cases) {
        SaveSettings(path.c_str(), c.dir, c.time, c.interval);
        // Starting from other values proves that each field really came from the file. The case
        // with an empty dir must end with "", not with D:\Vorher\.
        WatchSettings settings = Before();
        FILE* file = std::fopen(path.c_str(), "rb");
        LoadSettings(file, settings);
        std::fclose(file);
        EXPECT_EQ(std::string(settings.Dir), c.dir);
        EXPECT_EQ(settings.LastTime, c.time);
        EXPECT_EQ(settings.CheckTime, c.interval);
    }
}

TEST(WriteSettings, KeepsTheOldFileWhenItCannotBeReplaced)
{
    TempFolder folder;
    const std::string path = folder.Path("Velkaron.vlk");
    // A folder with something in it stands where the settings file belongs, so it can neither be
    // replaced by a file nor be opened for writing. The save has to give up and still clear away
    // its temporary file.
    mkdir(path.c_str(), 0700);
    WriteBytes(path + "/inside", "kept");
    SaveSettings(path.c_str(), "C:\\Faxe\\", 1700000000, 30);
    EXPECT_EQ(ReadBytes(path + "/inside"), "kept");
    EXPECT_EQ(Entries(folder.Path("")), Names{ "Velkaron.vlk" });
}

TEST(WriteSettings, MissingFolderIsPassedOver)
{
    TempFolder folder;
    // SaveSettings is called for its effect alone; the check is that it returns and that it did
    // not create the folder Fehlt.
    SaveSettings(folder.Path("Fehlt/Velkaron.vlk").c_str(), "C:\\Faxe\\", 1, 30);
    EXPECT_EQ(Entries(folder.Path("")), Names{});
}

// Each save, whichever way it goes, leaves the settings file and nothing else of its own: a
// file of the user's named like a temporary one stays as it was.
struct SaveCase {
    const char* name;
    bool oldFileThere;
    HostStandIns::Replace replace;
    // Makes the flush fail, as on a full disk, so the new bytes cannot be relied on to be
    // complete.
    bool flushFails;
    const char* left; // the settings file afterwards; nullptr for none
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

const char kOld[] = "<Dir>C:\\Alt\\</Dir>\n";

// The two kinds of failure end differently. When the replace fails, the new settings still arrive,
// because they can be written straight into the settings file. When the flush fails, what was
// there before stays: the old file, or no file.
const SaveCase kSaveCases[] = {
    { "Replaced", true, HostStandIns::Replace::Renames, false, kWritten },
    { "FirstOneMovedIntoPlace", false, HostStandIns::Replace::Renames, false, kWritten },
    { "WrittenInPlaceWhereTheReplaceFails", true, HostStandIns::Replace::FailsKeepingTarget, false,
      kWritten },
    { "WrittenAnewWhereTheFailedReplaceTookTheOldOneAway", true, HostStandIns::Replace::FailsRemovingTarget,
      false, kWritten },
    { "FirstOneWrittenWhereTheReplaceFails", false, HostStandIns::Replace::FailsKeepingTarget, false,
      kWritten },
    // A full disk: writing in place would leave a cut-off file.
    { "OldOneKeptWhereTheNewCannotBeWrittenWhole", true, HostStandIns::Replace::Renames, true, kOld },
    { "NoneWhereTheFirstCannotBeWrittenWhole", false, HostStandIns::Replace::Renames, true, nullptr },
};

class SettingsSave : public testing::Test {
protected:
    void SetUp() override { ResetStandIns(); }
    void TearDown() override { ResetStandIns(); }
};

// Takes the parameter through WithParamInterface, since TestWithParam derives from testing::Test
// itself and would bring in that base a second time beside SettingsSave.
class SettingsSaveWhere : public SettingsSave, public testing::WithParamInterface<SaveCase> {};

TEST_P(SettingsSaveWhere, LeavesOnlyTheSettingsFile)
{
    const SaveCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Path("Velkaron.vlk");
    if (c.oldFileThere)
        WriteBytes(path, kOld);
    // This name has no number between the path and ".tmp", so it is not one the program gives its
    // own temporary files, and the save must leave it alone.
    WriteBytes(path + ".tmp", "mine");
    StandIns().replace = c.replace;
    StandIns().flushFails = c.flushFails;

    SaveSettings(path.c_str(), "C:\\Faxe\\", 1700000000, 30);

    // A missing settings file compares as "(none)", so cases with and without a resulting file
    // share one check.
    EXPECT_EQ(Exists(path) ? ReadBytes(path) : "(none)", c.left ? c.left : "(none)");
    EXPECT_EQ(ReadBytes(path + ".tmp"), "mine");
    const Names left = c.left ? Names{ "Velkaron.vlk", "Velkaron.vlk.tmp" } : Names{ "Velkaron.vlk.tmp" };
    EXPECT_EQ(Entries(folder.Path("")), left);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsSaveWhere, testing::ValuesIn(kSaveCases),
                         [](const testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

// Other code passes over names of this shape beside the settings file, and the recovery reads
// them; each write takes one of its own.
TEST_F(SettingsSave, NamesEachTemporaryFileByANumberOfItsOwn)
{
    TempFolder folder;
    const std::string path = folder.Path("Velkaron.vlk");
    // Each save takes the next number. The largest 64-bit value shows that the name carries it as
    // an unsigned decimal in full, 18446744073709551615.
    StandIns().unguessableNumbers = { 17, UINT64_MAX };
    SaveSettings(path.c_str(), "C:\\Faxe\\", 1700000000, 30);
    SaveSettings(path.c_str(), "C:\\Faxe\\", 1700000000, 30);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(StandIns().replacedWith, (Names{ TemporaryPath(path, 17), TemporaryPath(path, UINT64_MAX) }));
}

// Whoever can write beside the settings file may have put something at the temporary file's
// name, had they known it: the write never goes through it, and changes nothing but the settings
// file.
struct PlantedCase {
    const char* name;
    // Puts something at the path the temporary file is going to have. The folder is passed as well
    // for cases that link to another file in it.
    std::function<void(const std::string& at, const TempFolder& folder)> plant;
};

void PrintTo(const PlantedCase& c, std::ostream* out) { *out << c.name; }

const char kVictim[] = "Brief.txt";
const char kVictimBytes[] = "Sehr geehrte Damen und Herren";

const PlantedCase kPlantedCases[] = {
    { "LinkToAFileOfTheUsers",
      [](const std::string& at, const TempFolder& folder) {
          symlink(folder.Path(kVictim).c_str(), at.c_str());
      } },
    // Followed, it would make the file it leads to.
    { "LinkThatLeadsNowhere",
      [](const std::string& at, const TempFolder& folder) {
          symlink(folder.Path("Neu.txt").c_str(), at.c_str());
      } },
    { "HardLinkToAFileOfTheUsers",
      [](const std::string& at, const TempFolder& folder) {
          // A hard link looks like an ordinary file, so opening it for writing would overwrite
          // Brief.txt without any link being followed.
          link(folder.Path(kVictim).c_str(), at.c_str());
      } },
    { "FileOfTheUsers", [](const std::string& at, const TempFolder&) { WriteBytes(at, "mine"); } },
    { "Folder", [](const std::string& at, const TempFolder&) { mkdir(at.c_str(), 0700); } },
};

class SettingsSavePlanted : public SettingsSave, public testing::WithParamInterface<PlantedCase> {};

// A folder's entries with what each holds: a link by where it leads, a folder as such.
std::map<std::string, std::string> Contents(const TempFolder& folder)
{
    std::map<std::string, std::string> contents;
    for (const std::string& name : Entries(folder.Path(""))) {
        const std::string path = folder.Path(name);
        char target[4096];
        // readlink fails with -1 on anything but a symbolic link, so a length of 0 or more marks a
        // link. It adds no terminating NUL, which is why the string is built from the length.
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        struct stat status {};
        stat(path.c_str(), &status);
        // The order of the tests matters. Links are settled first, because stat and ReadBytes
        // would follow them, and stat fails on one that leads nowhere. ReadBytes is reached just
        // for entries that are neither links nor folders.
        contents[name] = length >= 0               ? "-> " + std::string(target, static_cast<size_t>(length))
                         : S_ISDIR(status.st_mode) ? std::string("(folder)")
                                                   : ReadBytes(path);
    }
    return contents;
}

TEST_P(SettingsSavePlanted, ChangesNothingButTheSettingsFile)
{
    TempFolder folder;
    const std::string path = folder.Path("Velkaron.vlk");
    WriteBytes(path, kOld);
    WriteBytes(folder.Path(kVictim), kVictimBytes);
    // Fixing the number makes the name known beforehand, so that the planted entry sits exactly
    // where the save wants its temporary file.
    StandIns().unguessableNumbers = { 4242 };
    GetParam().plant(TemporaryPath(path, 4242), folder);
    // Taken after planting and before saving, then changed in one entry. An extra file, a changed
    // Brief.txt or a planted entry that was removed would all make the comparison fail.
    std::map<std::string, std::string> expected = Contents(folder);
    expected["Velkaron.vlk"] = kWritten;

    SaveSettings(path.c_str(), "C:\\Faxe\\", 1700000000, 30);

    EXPECT_EQ(Contents(folder), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsSavePlanted, testing::ValuesIn(kPlantedCases),
                         [](const testing::TestParamInfo<PlantedCase>& info) { return info.param.name; });

// A writer killed at a random moment leaves the settings of one save or the other, never less.
TEST(WriteSettings, KilledWriterLeavesOldOrNewFile)
{
    TempFolder folder;
    const std::string path = folder.Path("Velkaron.vlk");
    SaveSettings(path.c_str(), "C:\\Faxe\\", 1700000000, 30);
    const std::string first = ReadBytes(path);
    SaveSettings(path.c_str(), "C:\\Faxe\\", 1700000001, 30);
    const std::string second = ReadBytes(path);

    // The fixed seed repeats the same delays on each run, though where in a save the kill lands
    // still depends on scheduling.
    std::mt19937 random(20261222);
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t writer = fork();
        // The child saves in an endless loop and ends by the kill alone, so it never returns into
        // GoogleTest. The time alternates between the two values, so successive saves write
        // different bytes.
        if (writer == 0) {
            for (int32_t time = 1700000000;; time = time == 1700000000 ? 1700000001 : 1700000000)
                SaveSettings(path.c_str(), "C:\\Faxe\\", time, 30);
        }
        // Between 0.1 and 20 milliseconds, so that kills land at differing points of the child's
        // work.
        usleep(std::uniform_int_distribution<useconds_t>(100, 20000)(random));
        ::kill(writer, SIGKILL);
        // Waits until the writer is really gone, so that the file cannot change while it is read,
        // and leaves no zombie behind.
        waitpid(writer, nullptr, 0);
        const std::string left = ReadBytes(path);
        EXPECT_TRUE(left == first || left == second) << "after kill " << kill << ": " << left;
    }
}

} // namespace

namespace {

// CheckTime is fixed at 7, so a record is determined by its dir and time, the two values a
// recovery case names.
std::string Written(const char* dir, int64_t lastTime) { return SettingsBytes(dir, lastTime, 7); }

// A kill during the write in place leaves the settings file empty or cut off, and beside it the
// complete temporary file it was written from, whose first bytes it holds. Nothing else is taken
// for that: a file of the user's that lacks a line is read as it is.
struct RecoveryCase {
    const char* name;
    std::string settingsFile;
    // Each pair is the part of the name between the settings path with its dot and ".tmp", then
    // the file's bytes.
    std::vector<std::pair<const char*, std::string>> besideIt;
    const char* dir; // what is read
    int64_t lastTime;
    bool recovered; // from a temporary file: the settings file is written anew from it
};

void PrintTo(const RecoveryCase& c, std::ostream* out) { *out << c.name; }

// These strings are initialised from top to bottom, so they have to stay above kRecoveries, which
// is built from them. kNewer is three bytes longer than kWhole because its dir has 11 characters
// instead of 8.
const std::string kWhole = Written("C:\\Faxe\\", 1700000000);
const std::string kNewer = Written("\\\\srv\\Faxe\\", 1700000500);
const std::string kFurther = Written("C:\\Faxe\\", 1700000500); // as long as kWhole

// The text has to occur in the bytes: if find fails it returns npos, and substr then gives back
// everything uncut.
std::string CutBefore(const std::string& bytes, const char* text)
{
    return bytes.substr(0, bytes.find(text));
}

const std::string kNewerCutInDir = CutBefore(kNewer, "Faxe");
// Leaves 170000 of 1700000500, which reads as a valid but far too early time.
const std::string kNewerCutInLastTime = CutBefore(kNewer, "0500</LastTime>");
const std::string kByteOrderMark = "\xEF\xBB\xBF";

const RecoveryCase kRecoveries[] = {
    { "CutInItsDirLine", kNewerCutInDir, { { "4242", kNewer } }, "\\\\srv\\Faxe\\", 1700000500, true },
    { "Empty", "", { { "18446744073709551615", kNewer } }, "\\\\srv\\Faxe\\", 1700000500, true },
    { "CutAfterItsDirLine",
      CutBefore(kNewer, "  <LastTime>"),
      { { "4242", kNewer } },
      "\\\\srv\\Faxe\\",
      1700000500,
      true },
    // Its LastTime a few digits long would offer every fax again.
    { "CutInsideItsLastTimeDigits",
      kNewerCutInLastTime,
      { { "4242", kNewer } },
      "\\\\srv\\Faxe\\",
      1700000500,
      true },
    { "CutJustBeforeItsLastLine",
      CutBefore(kNewer, " </Velkaron>"),
      { { "4242", kNewer } },
      "\\\\srv\\Faxe\\",
      1700000500,
      true },
    { "WholeFileIsReadAsItIs", kWhole, { { "4242", kNewer } }, "C:\\Faxe\\", 1700000000, false },
    { "SameAsTheTemporaryFileIsReadAsItIs",
      kNewer,
      { { "4242", kNewer } },
      "\\\\srv\\Faxe\\",
      1700000500,
      false },
    // LastTime 0: every fax is to be offered again, in the folder the file names.
    { "HandMadeWithoutLastTimeBesideAStrayTemporaryFile",
      CutBefore(kWhole, "  <LastTime>") + "  <CheckTime>7</CheckTime>\n </Velkaron>\n",
      { { "4242", kNewer } },
      "C:\\Faxe\\",
      0,
      false },
    { "HandMadeWithoutDirBesideAStrayTemporaryFile",
      "<LastTime>5</LastTime>\n",
      { { "4242", kNewer } },
      "",
      5,
      false },
    { "CutOffFromAnotherRecordIsReadAsItIs",
      CutBefore(kWhole, "  <LastTime>"),
      { { "4242", kNewer } },
      "C:\\Faxe\\",
      0,
      false },
    { "CutOffWithAByteOrderMarkIsReadAsItIs",
      kByteOrderMark + kNewerCutInLastTime,
      { { "4242", kNewer } },
      "\\\\srv\\Faxe\\",
      170000,
      false },
    { "TemporaryFileCutOffIsNotRead",
      kNewerCutInDir,
      { { "4242", kNewer.substr(0, kNewer.size() - 3) } },
      "\\\\srv\\",
      0,
      false },
    { "FileOfTheUsersIsNotRead", kNewerCutInDir, { { "alt", kNewer } }, "\\\\srv\\", 0, false },
    { "OnlyTheOneItWasCutFrom",
      CutBefore(kWhole, "0000</LastTime>"),
      { { "17", kNewer }, { "4242", kWhole } },
      "C:\\Faxe\\",
      1700000000,
      true },
    { "TheLongestOfThoseItCouldBeCutFrom",
      "",
      { { "17", kFurther }, { "4242", Written("\\\\srv\\Faxe\\", 1700000000) } },
      "\\\\srv\\Faxe\\",
      1700000000,
      true },
    { "OfEquallyLongOnesTheOneThatGotFurthest",
      CutBefore(kWhole, "1700"),
      { { "17", kFurther }, { "4242", kWhole } },
      "C:\\Faxe\\",
      1700000500,
      true },
};

class SettingsCutOff : public testing::TestWithParam<RecoveryCase> {};

TEST_P(SettingsCutOff, ReadsTheCompleteTemporaryFileAndWritesTheRecordAnew)
{
    const RecoveryCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Path("Velkaron.vlk");
    WriteBytes(path, c.settingsFile);
    for (const auto& [id, bytes] : c.besideIt)
        WriteBytes(path + "." + id + ".tmp", bytes);
    // Starts from a fresh object rather than Before(), so a field the file does not set is
    // expected as "" or 0.
    WatchSettings settings;
    ASSERT_TRUE(ReadSettingsFile(path.c_str(), settings));
    EXPECT_EQ(std::string(settings.Dir), c.dir);
    EXPECT_EQ(settings.LastTime, c.lastTime);
    // After a recovery the settings file must hold the full record again, so the next read needs
    // no temporary file. Otherwise its bytes must be untouched, even when it is cut off.
    EXPECT_EQ(ReadBytes(path), c.recovered ? Written(c.dir, c.lastTime) : c.settingsFile);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsCutOff, testing::ValuesIn(kRecoveries),
                         [](const testing::TestParamInfo<RecoveryCase>& info) { return info.param.name; });

// A link at a temporary file's name is nothing the program wrote.
TEST(SettingsFile, LinkAtATemporaryNameIsNotRead)
{
    TempFolder folder;
    const std::string path = folder.Path("Velkaron.vlk");
    WriteBytes(path, kNewerCutInDir);
    WriteBytes(folder.Path("Anderswo.vlk"), kNewer);
    // The file behind the link is complete and continues the cut-off settings file, so being a
    // link is the one thing that rules it out.
    symlink(folder.Path("Anderswo.vlk").c_str(), (path + ".4242.tmp").c_str());
    WatchSettings settings;
    ASSERT_TRUE(ReadSettingsFile(path.c_str(), settings));
    EXPECT_EQ(std::string(settings.Dir), "\\\\srv\\");
    EXPECT_EQ(ReadBytes(path), kNewerCutInDir);
}

TEST(SettingsFile, MissingIsNotRead)
{
    TempFolder folder;
    WatchSettings settings;
    EXPECT_FALSE(ReadSettingsFile(folder.Path("Velkaron.vlk").c_str(), settings));
}

TEST(SettingsFile, TemporaryFilesLeftByKillsGoOnceNoWriteCanBeUnderWay)
{
    TempFolder folder;
    const std::string path = folder.Path("Velkaron.vlk");
    // The current time is passed in, so the ages below are exact and do not depend on the clock.
    const int64_t now = 1700003600;
    const auto put = [&](const std::string& name, int64_t age) {
        WriteBytes(folder.Path(name), kWhole);
        // utimes takes the access time first and the modification time second; both are set to the
        // given age in seconds.
        const timeval times[2] = { { static_cast<time_t>(now - age), 0 },
                                   { static_cast<time_t>(now - age), 0 } };
        utimes(folder.Path(name).c_str(), times);
    };
    // The files share the same bytes, so name and age alone decide. The settings file is as old as
    // the leftovers and still has to stay. The ages of 60 and 7200 seconds lie on either side of
    // the limit without pinning down its value.
    put("Velkaron.vlk", 7200);
    put("Velkaron.vlk.17.tmp", 7200);
    put("Velkaron.vlk.4242.tmp", 60); // a write may still be under way
    put("Velkaron.vlk.18446744073709551615.tmp", 7200);
    put("Velkaron.vlk.alt.tmp", 7200); // the user's
    put("Anderes.vlk.17.tmp", 7200);   // another program's
    RemoveLeftoverTemporaryFiles(path.c_str(), now);
    EXPECT_EQ(Entries(folder.Path("")), (Names{ "Anderes.vlk.17.tmp", "Velkaron.vlk", "Velkaron.vlk.4242.tmp",
                                                "Velkaron.vlk.alt.tmp" }));
}

} // namespace
