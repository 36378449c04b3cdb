// What the shell is handed: the entry as it is right before the open, never one put in the place
// of what was offered; stamps far ahead of the clock; the program's own files; names the code
// page cannot hold.
#include "WatchPassFixture.h"

#include <unistd.h>

namespace {

enum SwapMoment { AtThePrompt, WhileOpeningTheEntryBefore };

struct SwapCase {
    const char* name;
    SwapMoment when;
    std::vector<FindData> offered; // the new entries when the pass lists the folder
    std::vector<FindData> swapped; // the folder after the swap
    Paths opened;
};

void PrintTo(const SwapCase& c, std::ostream* out) { *out << c.name; }

// Whoever can write to the folder may swap an entry while the user decides, or while the shell is
// busy with the fax before it; the swaps keep the old time stamps, as a copy with stamps does.
const SwapCase kSwaps[] = {
    { "Unchanged", AtThePrompt, { MakeEntry("fax.tif", T, T) }, { MakeEntry("fax.tif", T, T) }, { "C:\\Faxe\\fax.tif" } },
    { "Deleted", AtThePrompt, { MakeEntry("fax.tif", T, T) }, {}, {} },
    { "ProgramPutBesideAFileWithoutType", AtThePrompt,
      { MakeEntry("Rechnung", T, T), MakeEntry("fax.tif", T, T) },
      { MakeEntry("Rechnung.exe", T, T), MakeEntry("fax.tif", T, T) },
      { "C:\\Faxe\\fax.tif" } },
    { "FolderReplacedByAProgramOfItsName", AtThePrompt,
      { MakeEntry("Lieferschein.pdf.exe", T, T, kFolder) }, { MakeEntry("Lieferschein.pdf.exe", T, T) }, {} },
    { "FolderStillAFolder", AtThePrompt,
      { MakeEntry("Scans", T, T, kFolder) }, { MakeEntry("Scans", T, T, kFolder) }, { "C:\\Faxe\\Scans\\" } },
    { "DeletedWhileOpening", WhileOpeningTheEntryBefore, { MakeEntry("fax.tif", T, T) }, {}, {} },
    { "FolderReplacedByAProgramWhileOpening", WhileOpeningTheEntryBefore,
      { MakeEntry("Lieferschein.pdf.exe", T, T, kFolder) }, { MakeEntry("Lieferschein.pdf.exe", T, T) }, {} },
    { "FileReplacedByAFolderWhileOpening", WhileOpeningTheEntryBefore,
      { MakeEntry("fax.tif", T, T) }, { MakeEntry("fax.tif", T, T, kFolder) }, {} },
    // Windows opens "bericht.pdf " as bericht.pdf: that entry is judged and opened.
    { "TrailingBlankOpensTheEntryWindowsWouldOpen", AtThePrompt,
      { MakeEntry("bericht.pdf ", T, T) },
      { MakeEntry("bericht.pdf ", T, T), MakeEntry("bericht.pdf", T + 1, T + 1) },
      { "C:\\Faxe\\bericht.pdf" } },
    { "TrailingBlankWithoutTheEntryWindowsWouldOpen", AtThePrompt,
      { MakeEntry("bericht.pdf ", T, T) }, { MakeEntry("bericht.pdf ", T, T) }, {} },
    { "TrailingDotsNameAFolder", AtThePrompt,
      { MakeEntry("bericht.pdf..", T, T) },
      { MakeEntry("bericht.pdf..", T, T), MakeEntry("bericht.pdf", T + 1, T + 1, kFolder) },
      {} },
    { "TrailingDotsNameAProgramPutThereWhileOpening", WhileOpeningTheEntryBefore,
      { MakeEntry("bericht.pdf..", T, T), MakeEntry("bericht.pdf", T, T) },
      { MakeEntry("bericht.pdf..", T, T), MakeEntry("bericht.pdf", T, T, kFolder) },
      {} },
};

class EntrySwapped : public WatchPass, public testing::WithParamInterface<SwapCase> {
protected:
    // A fax that sorts first, for the shell to be busy with.
    std::vector<FindData> WithFaxBefore(std::vector<FindData> entries)
    {
        entries.insert(entries.begin(), MakeEntry("a.tif", T, T));
        return entries;
    }
};

TEST_P(EntrySwapped, OnlyWhatIsStillWhatWasOfferedIsOpened)
{
    const SwapCase& c = GetParam();
    Answer({ IDOK });
    const auto swap = [&] {
        Lay(c.when == AtThePrompt ? c.swapped : WithFaxBefore(c.swapped));
        StandIns().whileOpening = nullptr;
    };
    if (c.when == AtThePrompt) {
        Lay(c.offered);
        WhilePrompting(swap);
    } else {
        Lay(WithFaxBefore(c.offered));
        StandIns().whileOpening = swap;
    }
    Pass();
    Paths expected = c.opened;
    if (c.when == WhileOpeningTheEntryBefore)
        expected.insert(expected.begin(), "C:\\Faxe\\a.tif");
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Opened(), expected);
    EXPECT_EQ(StandIns().heldEntries, 0) << "every entry is let go after its open";
}

INSTANTIATE_TEST_SUITE_P(Cases, EntrySwapped, testing::ValuesIn(kSwaps),
                         [](const testing::TestParamInfo<SwapCase>& info) { return info.param.name; });

const int32_t k2036 = 2095977600; // 2036-06-01, far ahead of the stand-ins' clock (2023-11-15)

TEST_F(WatchPass, EntryStampedFarAheadIsOfferedOnceAndNeverMovesLastTime)
{
    Lay({ MakeEntry("fax0001.tif", T, T), MakeEntry("zukunft.tif", k2036, k2036) });
    Answer({ IDOK, IDOK, IDOK });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\zukunft.tif" }));
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T, 30));

    Pass();
    EXPECT_EQ(Prompts(), 1) << "offered once in a run";
    Lay({ MakeEntry("fax0001.tif", T, T), MakeEntry("zukunft.tif", k2036, k2036), MakeEntry("fax0002.tif", T + 60, T + 60) });
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(Opened().back(), "C:\\Faxe\\fax0002.tif");
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T + 60, 30));

    // Once the clock is within a day of it, it counts like every other entry, without a prompt.
    StandIns().now = k2036 - 3600;
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", k2036, 30));
}

TEST_F(WatchPass, EntryStampedWithinADayAheadCountsAsUsual)
{
    const int32_t soon = static_cast<int32_t>(StandIns().now + 86400);
    Lay({ MakeEntry("fax0001.tif", soon, soon) });
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif" }));
    EXPECT_EQ(m_state.settings.LastTime, soon);
}

// The program kept in the watched folder, started without argument: its settings file, the
// fallback name in the working folder, is rewritten after every fax.
struct OwnFolderCase {
    const char* name;
    const char* dir; // the watched folder as the settings file spells it
    bool isTheSettingsFolder;
};

void PrintTo(const OwnFolderCase& c, std::ostream* out) { *out << c.name; }

const OwnFolderCase kOwnFolders[] = {
    { "EmptyDirIsTheWorkingFolder", "", true },
    { "Relative", ".\\", true },
    { "OtherCaseAndDotStep", "c:\\arbeit\\.\\", true },
    { "Absolute", "C:\\Arbeit\\", true },
    { "AnotherFolder", "C:\\Faxe\\", false },
};

class ProgramFilesInTheWatchedFolder : public WatchPass, public testing::WithParamInterface<OwnFolderCase> {
protected:
    void SetUp() override
    {
        WatchPass::SetUp();
        m_previousFolder = getcwd(nullptr, 0);
        ASSERT_EQ(chdir(m_folder.Path("").c_str()), 0);
        m_state.settingsPath = "Velkaron.vlk";
        m_state.settings.Dir = GetParam().dir;
        m_state.searchPattern = m_state.settings.Dir + "*";
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir(m_previousFolder), 0);
        std::free(m_previousFolder);
        WatchPass::TearDown();
    }
    char* m_previousFolder = nullptr;
};

TEST_P(ProgramFilesInTheWatchedFolder, AreNoFaxes)
{
    const std::string dir = GetParam().dir;
    const std::vector<FindData> program = { MakeEntry("Velkaron.exe", T - 500, T - 500),
                                            MakeEntry("fax0001.tif", T, T) };
    Lay(program);
    Answer({ IDOK, IDOK, IDOK });
    Pass();
    ASSERT_EQ(Opened(), (Paths{ dir + "fax0001.tif" }));

    // The settings file just written, and temporary files of this and another process.
    Lay({ MakeEntry("Velkaron.exe", T - 500, T - 500), MakeEntry("fax0001.tif", T, T),
          MakeEntry("VELKARON.VLK", T + 30, T + 30), MakeEntry("Velkaron.vlk.4242.tmp", T + 31, T + 31),
          MakeEntry("Velkaron.vlk.tmp", T + 32, T + 32) });
    Pass();
    Pass();
    if (GetParam().isTheSettingsFolder) {
        EXPECT_EQ(Prompts(), 1) << "one fax, one prompt, then quiet";
        EXPECT_EQ(ReadBytes("Velkaron.vlk"), SettingsBytes(GetParam().dir, T, 30));
    } else {
        EXPECT_EQ(Prompts(), 2) << "in another folder they are files like any other";
        EXPECT_EQ(Opened(), (Paths{ dir + "fax0001.tif", dir + "VELKARON.VLK" })); // .tmp is never opened
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramFilesInTheWatchedFolder, testing::ValuesIn(kOwnFolders),
                         [](const testing::TestParamInfo<OwnFolderCase>& info) { return info.param.name; });

// Names the code page cannot hold reach the shell as a path that opens that very entry.
struct UnicodeCase {
    const char* name;
    FindData entry;
    Paths opened;
};

void PrintTo(const UnicodeCase& c, std::ostream* out) { *out << c.name; }

const UnicodeCase kUnicodeNames[] = {
    { "HeldByTheCodePage", MakeEntry("Gr\xFC\xDF" "e.tif", T, T), { "C:\\Faxe\\Gr\xFC\xDF" "e.tif" } },
    { "ShortName", MakeUnicodeEntry("LODZAN~1.TIF", L"\u0141\u00F3d\u017A Angebot.tif", T, T), { "C:\\Faxe\\LODZAN~1.TIF" } },
    { "NoShortName", MakeUnicodeEntry("??d? Angebot.tif", L"\u0141\u00F3d\u017A Angebot.tif", T, T),
      { "C:\\Faxe\\\xC5\x81\xC3\xB3" "d\xC5\xBA Angebot.tif" } },
    { "DangerousTypeBehindAShortName", MakeUnicodeEntry("PAKET~1.APP", L"Paket\u0141.appinstaller", T, T), {} },
    { "ProgramBehindAShortName", MakeUnicodeEntry("RECHNU~1.PDF", L"Rechnung\u0141.pdf.exe", T, T), {} },
    { "DotNameBehindAShortName", MakeUnicodeEntry("NOTIZ~1.TXT", L".Notiz\u0141.txt", T, T), {} },
};

class NameTheCodePageCannotHold : public WatchPass, public testing::WithParamInterface<UnicodeCase> {};

TEST_P(NameTheCodePageCannotHold, OpensThatVeryEntry)
{
    Lay({ MakeEntry("fax.tif", T, T), GetParam().entry });
    Answer({ IDOK });
    Pass();
    Paths expected = { "C:\\Faxe\\fax.tif" };
    expected.insert(expected.end(), GetParam().opened.begin(), GetParam().opened.end());
    EXPECT_EQ(Opened(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NameTheCodePageCannotHold, testing::ValuesIn(kUnicodeNames),
                         [](const testing::TestParamInfo<UnicodeCase>& info) { return info.param.name; });

// Two such names that the code page turns into the same text stay two faxes.
TEST_F(WatchPass, NamesThatDifferOnlyWhereTheCodePageFailsStayApart)
{
    Lay({ MakeUnicodeEntry("?.tif", L"\u0141.tif", T, T) });
    Answer({ IDOK, IDOK });
    Pass();
    Lay({ MakeUnicodeEntry("?.tif", L"\u0141.tif", T, T), MakeUnicodeEntry("?.tif", L"\u017B.tif", T, T) });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\\xC5\x81.tif", "C:\\Faxe\\\xC5\xBB.tif" }));
}

} // namespace
