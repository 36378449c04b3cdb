// What the shell is handed: the entry as it is right before the open, never one put in the place
// of what was offered; neither a program by any name it is seen by, nor by its content, nor by
// what opens its type; the program's own files; names the code page cannot hold.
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
    std::vector<std::string> heldAfterTheSwap = {}; // names that a writer holds from the swap on
};

void PrintTo(const SwapCase& c, std::ostream* out) { *out << c.name; }

// Whoever can write to the folder may swap an entry while the user decides, or while the shell is
// busy with the fax before it; the swaps keep the old time stamps, as a copy with stamps does.
const SwapCase kSwaps[] = {
    { "Unchanged",
      AtThePrompt,
      { MakeEntry("fax.tif", T, T) },
      { MakeEntry("fax.tif", T, T) },
      { "C:\\Faxe\\fax.tif" } },
    { "Deleted", AtThePrompt, { MakeEntry("fax.tif", T, T) }, {}, {} },
    { "ProgramPutBesideAFileWithoutType",
      AtThePrompt,
      { MakeEntry("Rechnung", T, T), MakeEntry("fax.tif", T, T) },
      { MakeEntry("Rechnung.exe", T, T), MakeEntry("fax.tif", T, T) },
      { "C:\\Faxe\\fax.tif" } },
    { "FolderReplacedByAProgramOfItsName",
      AtThePrompt,
      { MakeEntry("Lieferschein.pdf.exe", T, T, kFolder) },
      { MakeEntry("Lieferschein.pdf.exe", T, T) },
      {} },
    { "FolderStillAFolder",
      AtThePrompt,
      { MakeEntry("Scans", T, T, kFolder) },
      { MakeEntry("Scans", T, T, kFolder) },
      { "C:\\Faxe\\Scans\\" } },
    { "DeletedWhileOpening", WhileOpeningTheEntryBefore, { MakeEntry("fax.tif", T, T) }, {}, {} },
    { "FolderReplacedByAProgramWhileOpening",
      WhileOpeningTheEntryBefore,
      { MakeEntry("Lieferschein.pdf.exe", T, T, kFolder) },
      { MakeEntry("Lieferschein.pdf.exe", T, T) },
      {} },
    { "FileReplacedByAFolderWhileOpening",
      WhileOpeningTheEntryBefore,
      { MakeEntry("fax.tif", T, T) },
      { MakeEntry("fax.tif", T, T, kFolder) },
      {} },
    // Windows opens "bericht.pdf " as bericht.pdf: that entry is judged and opened.
    { "TrailingBlankOpensTheEntryWindowsWouldOpen",
      AtThePrompt,
      { MakeEntry("bericht.pdf ", T, T) },
      { MakeEntry("bericht.pdf ", T, T), MakeEntry("bericht.pdf", T, T) },
      { "C:\\Faxe\\bericht.pdf" } },
    // One written anew since it was offered is offered anew, by the next pass.
    { "WrittenAnew",
      AtThePrompt,
      { MakeEntry("fax.tif", T, T) },
      { MakeEntry("fax.tif", T + 1, T + 1) },
      {} },
    // A fax of a few seconds ago is written anew, with older stamps, by a writer that holds it.
    { "WrittenAnewWithOlderStampsByAWriterThatHoldsIt",
      AtThePrompt,
      { MakeEntry("fax.tif", T + 3595, T + 3595) },
      { MakeEntry("fax.tif", T, T) },
      {},
      { "fax.tif" } },
    { "TrailingBlankWithoutTheEntryWindowsWouldOpen",
      AtThePrompt,
      { MakeEntry("bericht.pdf ", T, T) },
      { MakeEntry("bericht.pdf ", T, T) },
      {} },
    { "TrailingDotsNameAFolder",
      AtThePrompt,
      { MakeEntry("bericht.pdf..", T, T) },
      { MakeEntry("bericht.pdf..", T, T), MakeEntry("bericht.pdf", T + 1, T + 1, kFolder) },
      {} },
    { "TrailingDotsNameAProgramPutThereWhileOpening",
      WhileOpeningTheEntryBefore,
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
        StandIns().beingWritten = c.heldAfterTheSwap;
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

// The program kept in the watched folder, started without argument: its settings file, the
// fallback name in the working folder, is rewritten after every fax.
struct OwnFolderCase {
    const char* name;
    const char* dir; // the watched folder as the settings file spells it
    bool isTheSettingsFolder;
};

void PrintTo(const OwnFolderCase& c, std::ostream* out) { *out << c.name; }

const OwnFolderCase kOwnFolders[] = {
    { "EmptyDirIsTheWorkingFolder", "", true },         { "Relative", ".\\", true },
    { "OtherCaseAndDotStep", "c:\\arbeit\\.\\", true }, { "Absolute", "C:\\Arbeit\\", true },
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
        StandIns().openCommands[".vlk"] = HostStandIns::kViewer; // as where it opens in an editor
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
    { "HeldByTheCodePage",
      MakeEntry("Gr\xFC\xDF"
                "e.tif",
                T, T),
      { "C:\\Faxe\\Gr\xFC\xDF"
        "e.tif" } },
    { "ShortName",
      MakeUnicodeEntry("LODZAN~1.TIF", L"\u0141\u00F3d\u017A Angebot.tif", T, T),
      { "C:\\Faxe\\LODZAN~1.TIF" } },
    { "NoShortName",
      MakeUnicodeEntry("??d? Angebot.tif", L"\u0141\u00F3d\u017A Angebot.tif", T, T),
      { "C:\\Faxe\\\xC5\x81\xC3\xB3"
        "d\xC5\xBA Angebot.tif" } },
    { "DangerousTypeBehindAShortName",
      MakeUnicodeEntry("PAKET~1.APP", L"Paket\u0141.appinstaller", T, T),
      {} },
    { "ProgramBehindAShortName", MakeUnicodeEntry("RECHNU~1.PDF", L"Rechnung\u0141.pdf.exe", T, T), {} },
    // The shell goes by the type of the short name it is handed, whatever the own name's type.
    { "ProgramByItsShortName", MakeUnicodeEntry("RECH~4OO.EXE", L"Rechnung.exe\u0141", T, T), {} },
    { "ShortcutByItsShortName", MakeUnicodeEntry("PAKET~1.LNK", L"Paket.lnk\u0141", T, T), {} },
    { "NoTypeByItsShortName", MakeUnicodeEntry("RECHNU~1", L"Rechnung \u0141", T, T), {} },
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

// Right before the open the held file's first bytes are read: a program is never handed to the
// shell, whatever its name, also one put in the place of a fax while the prompt waited.
struct ContentCase {
    const char* name;
    FindData entry;
    std::string start; // how the file begins at the open
    bool opened;
};

void PrintTo(const ContentCase& c, std::ostream* out) { *out << c.name; }

const ContentCase kContents[] = {
    { "Fax", MakeEntry("fax.tif", T, T), "II*\0", true },
    { "EmptyFile", MakeEntry("leer.pdf", T, T), "", true },
    { "OneByte", MakeEntry("kurz.pdf", T, T), "M", true },
    { "ProgramUnderAFaxType", MakeEntry("Rechnung.tif", T, T), "MZ\x90\0", false },
    { "ProgramUnderAnUnknownType", MakeEntry("Lieferung.xyz", T, T), "MZ", false },
    { "DosProgramTheOtherWayRound", MakeEntry("alt.pdf", T, T), "ZM", false },
    { "ProgramByAShortName", MakeUnicodeEntry("LIEFER~1.TIF", L"Lieferung\u0141.tif", T, T), "MZ", false },
    { "FolderIsNotRead", MakeEntry("Scans.tif", T, T, kFolder), "MZ", true },
};

class FileContent : public WatchPass, public testing::WithParamInterface<ContentCase> {};

TEST_P(FileContent, ProgramIsNeverHandedToTheShell)
{
    const ContentCase& c = GetParam();
    Lay({ c.entry });
    Answer({ IDOK });
    WhilePrompting([&] { StandIns().contents[c.entry.name] = c.start; });
    Pass();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Opened().size(), c.opened ? 1u : 0u);
    EXPECT_EQ(m_state.settings.LastTime, T) << "it counts as met either way";
}

INSTANTIATE_TEST_SUITE_P(Cases, FileContent, testing::ValuesIn(kContents),
                         [](const testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

// Where the system says what "open" of a type runs, a type that runs the file itself, or gives it
// to a script host or interpreter, is never opened; the viewers that faxes open with are. Their
// command lines are those that Windows and the common viewers register for .tif .pdf .png .jpg.
struct AssociationCase {
    const char* name;
    const char* line;
    const char* program;
    bool opened;
};

void PrintTo(const AssociationCase& c, std::ostream* out) { *out << c.name; }

const AssociationCase kAssociations[] = {
    { "TheFileItself", "\"%1\" %*", "%1", false },
    { "TheFileItselfUnquoted", "%1 %*", "", false },
    { "Python", "\"C:\\Python311\\python.exe\" \"%1\" %*", "C:\\Python311\\python.exe", false },
    { "PythonLauncherByCommandOnly", "C:\\Windows\\py.exe \"%1\"", "", false },
    { "PythonVersioned", "\"C:\\Python\\python3.11.exe\" \"%1\"", "C:\\Python\\python3.11.exe", false },
    { "ThreadedTcl", "\"C:\\Tcl\\bin\\wish86t.exe\" \"%1\"", "C:\\Tcl\\bin\\wish86t.exe", false },
    { "AutoIt64", "\"C:\\AutoIt3\\AutoIt3_x64.exe\" \"%1\"", "C:\\AutoIt3\\AutoIt3_x64.exe", false },
    { "AutoHotkeyUnicode", "\"C:\\AHK\\AutoHotkeyU64.exe\" \"%1\"", "C:\\AHK\\AutoHotkeyU64.exe", false },
    { "ScriptHost", "%SystemRoot%\\System32\\WScript.exe \"%1\" %*", "C:\\Windows\\System32\\WScript.exe",
      false },
    { "Shell", "C:\\Windows\\system32\\cmd.exe /c \"%1\"", "C:\\Windows\\system32\\cmd.exe", false },
    { "Java", "\"C:\\Java\\bin\\javaw.exe\" -jar \"%1\" %*", "C:\\Java\\bin\\javaw.exe", false },
    { "PhotoViewer",
      "%SystemRoot%\\System32\\rundll32.exe \"%ProgramFiles%\\Windows Photo Viewer\\PhotoViewer.dll\", "
      "ImageView_Fullscreen %1",
      "C:\\Windows\\System32\\rundll32.exe", true },
    { "FaxAndScanViewer", "rundll32.exe C:\\WINDOWS\\system32\\shimgvw.dll,ImageView_Fullscreen %1",
      "C:\\WINDOWS\\system32\\rundll32.exe", true },
    { "AcrobatReader", "\"C:\\Program Files\\Adobe\\Acrobat DC\\Acrobat\\Acrobat.exe\" \"%1\"",
      "C:\\Program Files\\Adobe\\Acrobat DC\\Acrobat\\Acrobat.exe", true },
    { "Edge", "\"C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe\" --single-argument %1",
      "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe", true },
    { "Paint", "\"%systemroot%\\system32\\mspaint.exe\" \"%1\"", "C:\\Windows\\system32\\mspaint.exe", true },
    { "IrfanView", "\"C:\\Program Files\\IrfanView\\i_view64.exe\" \"%1\"",
      "C:\\Program Files\\IrfanView\\i_view64.exe", true },
    { "SumatraPdf", "\"C:\\Users\\a\\AppData\\Local\\SumatraPDF\\SumatraPDF.exe\" \"%1\"",
      "C:\\Users\\a\\AppData\\Local\\SumatraPDF\\SumatraPDF.exe", true },
    { "WineNotepad", "C:\\windows\\system32\\notepad.exe %1", "C:\\windows\\system32\\notepad.exe", true },
};

class Association : public WatchPass, public testing::WithParamInterface<AssociationCase> {};

TEST_P(Association, DecidesWhetherTheTypeRunsCode)
{
    StandIns().openCommands[".tif"] = { GetParam().line, GetParam().program };
    Lay({ MakeEntry("fax.tif", T, T), MakeEntry("scan.pdf", T, T) });
    Answer({ IDOK });
    Pass();
    Paths expected = { "C:\\Faxe\\scan.pdf" }; // nothing registered: the own list decides
    if (GetParam().opened)
        expected.insert(expected.begin(), "C:\\Faxe\\fax.tif");
    EXPECT_EQ(Opened(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Association, testing::ValuesIn(kAssociations),
                         [](const testing::TestParamInfo<AssociationCase>& info) { return info.param.name; });

// What interpreters register when they are installed runs a file, whether or not the system says so.
TEST_F(WatchPass, TypesThatInterpretersRegisterAreNeverOpened)
{
    std::vector<FindData> entries = { MakeEntry("fax.tif", T, T) };
    for (const char* type :
         { ".py",   ".pyw", ".pl",  ".rb",   ".rbw", ".php", ".ahk", ".au3", ".a3x", ".jar",
           ".jnlp", ".tcl", ".lua", ".wlua", ".kix", ".iqy", ".slk", ".dqy", ".oqy", ".rqy" })
        entries.push_back(MakeEntry(("skript" + std::string(type)).c_str(), T, T));
    Lay(entries);
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax.tif" }));
}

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

namespace {

// What was offered but not shown stays new, and is offered again by a later pass that can show it,
// until it is opened once or ignored.
enum class NotShownBy { HeldWithoutSharing, GoneForAMoment, PromptNotShown, SwappedForAProgram };

struct NotShownCase {
    const char* name;
    NotShownBy by;
    Paths openedLater; // by the passes after the first
};

const NotShownCase kNotShown[] = {
    { "HeldWithoutSharingAtTheOpen", NotShownBy::HeldWithoutSharing, { "C:\\Faxe\\fax1.tif" } },
    { "GoneForAMomentAtTheOpen", NotShownBy::GoneForAMoment, { "C:\\Faxe\\fax1.tif" } },
    { "PromptThatCouldNotBeShown", NotShownBy::PromptNotShown, { "C:\\Faxe\\fax1.tif" } },
    // A program in the fax's place is still never opened, and not offered again.
    { "SwappedForAProgram", NotShownBy::SwappedForAProgram, {} },
};

class NotShown : public WatchPass, public testing::WithParamInterface<NotShownCase> {};

TEST_P(NotShown, IsOfferedAgainAndOpenedOnce)
{
    const NotShownCase& c = GetParam();
    m_state.settings.LastTime = T;
    Lay({ MakeEntry("fax0.tif", T - 50, T - 50), MakeEntry("fax1.tif", T + 5, T + 5) });
    const std::vector<FindData> folder = Folder();
    Answer({ c.by == NotShownBy::PromptNotShown ? -1 : IDOK, IDOK, IDOK });
    switch (c.by) {
    case NotShownBy::HeldWithoutSharing:
        WhilePrompting([] { StandIns().heldWithoutSharing = { "fax1.tif" }; });
        break;
    case NotShownBy::GoneForAMoment:
        // The listing that opens it still delivers it, having read ahead; the open finds it gone.
        WhilePrompting(
            [this] { StandIns().whileListing = [this] { Lay({ MakeEntry("fax0.tif", T - 50, T - 50) }); }; });
        break;
    case NotShownBy::SwappedForAProgram:
        StandIns().contents["fax1.tif"] = "MZ";
        break;
    case NotShownBy::PromptNotShown:
        break;
    }
    Pass();
    EXPECT_TRUE(Opened().empty());

    StandIns().heldWithoutSharing.clear();
    StandIns().whilePrompting = nullptr;
    StandIns().whileListing = nullptr;
    StandIns().contents.clear();
    Folder() = folder;
    Pass();
    Pass();
    EXPECT_EQ(Opened(), c.openedLater);
    EXPECT_EQ(m_state.settings.LastTime, T + 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotShown, testing::ValuesIn(kNotShown),
                         [](const testing::TestParamInfo<NotShownCase>& info) { return info.param.name; });

// Offered stamped ahead of the clock, then written anew while its prompt waits (deleted and sent
// again): the opens find another file than the one offered and leave it. Once written, its newest
// stamp may be the very one it was offered at; it is still a fax never shown.
struct WrittenAnewCase {
    const char* name;
    int64_t stampedAfterTheClock; // the new file's stamps as the opens meet it
    bool held;                    // by its writer while the opens meet it
};

void PrintTo(const WrittenAnewCase& c, std::ostream* out) { *out << c.name; }

const WrittenAnewCase kWrittenAnew[] = {
    { "StampedAheadAppendedToWithoutAHold", 1, false },
    { "StampedNowHeldByItsWriter", 0, true },
};

class WrittenAnewWhileAsked : public WatchPass, public testing::WithParamInterface<WrittenAnewCase> {};

TEST_P(WrittenAnewWhileAsked, IsOfferedOnceWrittenUpToTheStampItWasOfferedAt)
{
    const WrittenAnewCase& c = GetParam();
    const int64_t now = StandIns().now;
    Lay({ MakeEntry("fax.pdf", now + 5, now + 5) });
    Answer({ IDOK, IDOK, IDOK });
    Pass(); // its first look: not yet at rest
    WhilePrompting([this, &c, now] {
        Lay({ MakeEntry("fax.pdf", now + c.stampedAfterTheClock, now + c.stampedAfterTheClock) });
        if (c.held)
            StandIns().beingWritten = { "fax.pdf" };
        StandIns().whilePrompting = nullptr;
    });
    Pass();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_TRUE(Opened().empty());

    StandIns().beingWritten.clear();
    StandIns().now = now + 6;
    Lay({ MakeEntry("fax.pdf", now + 5, now + c.stampedAfterTheClock) });
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax.pdf" }));
    EXPECT_EQ(Prompts(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenAnewWhileAsked, testing::ValuesIn(kWrittenAnew),
                         [](const testing::TestParamInfo<WrittenAnewCase>& info) { return info.param.name; });

// An entry whose own prompt could not be shown is offered again, though a later prompt of the same
// pass was answered.
TEST_F(WatchPass, EntryWhosePromptCouldNotBeShownIsOfferedAtTheNextPass)
{
    Lay({ MakeEntry("a.tif", T, T), MakeEntry("b.tif", T + 1, T + 1) });
    Answer({ -1, IDOK, IDOK });
    Pass();
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\b.tif", "C:\\Faxe\\a.tif" }));
    EXPECT_EQ(Prompts(), 3);
}

} // namespace
