// How the shell is handed what "Anzeigen" opens: by the type that was judged, never by what the
// shell would make of the name or the content; the name as it is; only what was looked at; types
// judged as the shell sees them; a bounded number of windows for one answer.
#include "WatchPassFixture.h"

#include <cstdio>

namespace {

struct Opening {
    std::string path;
    std::string shellClass;
    bool operator==(const Opening& other) const
    {
        return path == other.path && shellClass == other.shellClass;
    }
};
using Openings = std::vector<Opening>;

void PrintTo(const Opening& o, std::ostream* out) { *out << o.path << " as \"" << o.shellClass << "\""; }

Openings OpeningsSeen()
{
    Openings seen;
    for (size_t i = 0; i < StandIns().shellOpened.size(); ++i)
        seen.push_back({ StandIns().shellOpened[i],
                         i < StandIns().shellClasses.size() ? StandIns().shellClasses[i] : "?" });
    return seen;
}

FindData Sized(FindData entry, uint32_t size)
{
    entry.size = size;
    return entry;
}

// The class the shell opens by is the type judged, whatever the content or the execute bit would
// make the shell do; a type that nothing opens is not handed over.
struct ClassCase {
    const char* name;
    FindData entry;
    std::string start; // how the file begins
    bool folderClassRegistered;
    Openings opened;
};

void PrintTo(const ClassCase& c, std::ostream* out) { *out << c.name; }

const ClassCase kClasses[] = {
    { "Fax", MakeEntry("fax.tif", T, T), "II*\0", true, { { "C:\\Faxe\\fax.tif", ".tif" } } },
    { "TypeInCapitals", MakeEntry("SCAN.PDF", T, T), "%PDF", true, { { "C:\\Faxe\\SCAN.PDF", ".PDF" } } },
    // A script under a fax's name goes to the viewer, which shows it as what it says it is.
    { "ScriptUnderAFaxType",
      MakeEntry("fax0002.tif", T, T),
      "#!/bin/sh\n",
      true,
      { { "C:\\Faxe\\fax0002.tif", ".tif" } } },
    { "TypeOpenedByAStoreApp",
      MakeEntry("Foto.heic", T, T),
      "\0\0\0\x18",
      true,
      { { "C:\\Faxe\\Foto.heic", ".heic" } } },
    { "UnregisteredType", MakeEntry("Lieferung.xyz", T, T), "#!/bin/sh\n", true, {} },
    { "ElfUnderAnUnregisteredType",
      MakeEntry("Paket.dat", T, T),
      "\x7F"
      "ELF",
      true,
      {} },
    { "ShortNameByTheOwnNamesType",
      MakeUnicodeEntry("LODZAN~1.TIF", L"\u0141\u00F3d\u017A Angebot.tiff", T, T),
      "II*",
      true,
      { { "C:\\Faxe\\LODZAN~1.TIF", ".tiff" } } },
    { "Folder", MakeEntry("Scans", T, T, kFolder), "", true, { { "C:\\Faxe\\Scans\\", "Folder" } } },
    { "FolderNamedAsAProgram",
      MakeEntry("Lieferschein.pdf.exe", T, T, kFolder),
      "",
      true,
      { { "C:\\Faxe\\Lieferschein.pdf.exe\\", "Folder" } } },
    // Wine's class of folders has no command: the shell opens a folder in its file manager anyway.
    { "FolderWhereFoldersHaveNoCommand",
      MakeEntry("Scans", T, T, kFolder),
      "",
      false,
      { { "C:\\Faxe\\Scans\\", "" } } },
};

class ShellClass : public WatchPass, public testing::WithParamInterface<ClassCase> {};

TEST_P(ShellClass, IsTheTypeJudged)
{
    const ClassCase& c = GetParam();
    if (!c.folderClassRegistered)
        StandIns().openCommands.erase("Folder");
    StandIns().storeAppTypes = { ".heic" };
    StandIns().contents[c.entry.name] = c.start;
    Lay({ c.entry });
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(OpeningsSeen(), c.opened);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellClass, testing::ValuesIn(kClasses),
                         [](const testing::TestParamInfo<ClassCase>& info) { return info.param.name; });

// A name is handed over as it is. Under a name that names a variable, the shell would otherwise
// open whatever the variable's value names: an old program named after the user, or nothing.
struct NameCase {
    const char* name;
    FindData entry;
    Openings opened;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

const NameCase kNames[] = {
    { "UserName", MakeEntry("%USERNAME%.tif", T, T), { { "C:\\Faxe\\%USERNAME%.tif", ".tif" } } },
    { "WindowsFolder", MakeEntry("%WINDIR%.tif", T, T), { { "C:\\Faxe\\%WINDIR%.tif", ".tif" } } },
    { "OtherCase", MakeEntry("%username%.tif", T, T), { { "C:\\Faxe\\%username%.tif", ".tif" } } },
    { "UnsetVariable",
      MakeEntry("%NICHTGESETZT%.tif", T, T),
      { { "C:\\Faxe\\%NICHTGESETZT%.tif", ".tif" } } },
    { "OnePercent", MakeEntry("100%.tif", T, T), { { "C:\\Faxe\\100%.tif", ".tif" } } },
    { "VariableInTheMiddle",
      MakeEntry("Fax von %USERNAME% an %USERNAME%.tif", T, T),
      { { "C:\\Faxe\\Fax von %USERNAME% an %USERNAME%.tif", ".tif" } } },
    { "Folder", MakeEntry("%USERNAME%", T, T, kFolder), { { "C:\\Faxe\\%USERNAME%\\", "Folder" } } },
};

class NameWithPercent : public WatchPass, public testing::WithParamInterface<NameCase> {};

TEST_P(NameWithPercent, IsHandedOverAsItIs)
{
    // The old program that the user's name would lead to, met in an earlier pass.
    Lay({ MakeEntry("root.tif", T - 100, T - 100), MakeEntry("root", T - 100, T - 100, kFolder) });
    StandIns().contents["root.tif"] = "MZ";
    Answer({ IDCANCEL, IDOK });
    Pass();
    Lay({ MakeEntry("root.tif", T - 100, T - 100), MakeEntry("root", T - 100, T - 100, kFolder),
          GetParam().entry });
    Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(OpeningsSeen(), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Cases, NameWithPercent, testing::ValuesIn(kNames),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// What is opened is what was looked at: a file put in the place of the fax with its name, stamps
// and size, or written after its first bytes were read, is not handed over.
enum ChangeMoment { WhileOpeningTheFaxBefore, AfterTheLook };

struct ChangeCase {
    const char* name;
    ChangeMoment when;
    FindData after; // fax.tif once changed; it was 1,000 bytes with the stamps T
    uint64_t indexAfter;
    bool opened;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

const ChangeCase kChanges[] = {
    { "Unchanged", AfterTheLook, Sized(MakeEntry("fax.tif", T, T), 1000), 1, true },
    { "OtherSizeSameStamps", WhileOpeningTheFaxBefore, Sized(MakeEntry("fax.tif", T, T), 4096), 1, false },
    { "EmptiedSameStamps", WhileOpeningTheFaxBefore, Sized(MakeEntry("fax.tif", T, T), 0), 1, false },
    { "GrownAfterTheLook", AfterTheLook, Sized(MakeEntry("fax.tif", T, T), 1001), 1, false },
    { "WrittenAfterTheLook", AfterTheLook, Sized(MakeEntry("fax.tif", T + 1, T), 1000), 1, false },
    { "AnotherFileOfTheSameSizeAndStampsAfterTheLook", AfterTheLook, Sized(MakeEntry("fax.tif", T, T), 1000),
      2, false },
    // A copy of the same size with the stamps kept, put there before the look: it is what is
    // looked at and handed over, like any fax.
    { "AnotherFileOfTheSameSizeAndStampsBeforeTheLook", WhileOpeningTheFaxBefore,
      Sized(MakeEntry("fax.tif", T, T), 1000), 2, true },
};

class EntryChanged : public WatchPass, public testing::WithParamInterface<ChangeCase> {};

TEST_P(EntryChanged, OnlyWhatWasLookedAtIsOpened)
{
    const ChangeCase& c = GetParam();
    Lay({ MakeEntry("a.tif", T, T), Sized(MakeEntry("fax.tif", T, T), 1000) });
    StandIns().fileIndexes["fax.tif"] = 1;
    const auto change = [&] {
        Folder().back() = c.after;
        StandIns().fileIndexes["fax.tif"] = c.indexAfter;
        StandIns().whileOpening = nullptr;
        StandIns().whileReading = nullptr;
    };
    int reads = 0; // a.tif's first bytes are read first, then fax.tif's
    if (c.when == WhileOpeningTheFaxBefore)
        StandIns().whileOpening = change;
    else
        StandIns().whileReading = [&] {
            if (++reads == 2)
                change();
        };
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened(),
              c.opened ? (Paths{ "C:\\Faxe\\a.tif", "C:\\Faxe\\fax.tif" }) : Paths{ "C:\\Faxe\\a.tif" });
    EXPECT_EQ(StandIns().heldEntries, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryChanged, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// A type is judged as the shell sees it, by the whole name, and one beyond ASCII by no table: the
// registry, for one, takes "ſ" for "s", so that ".vbſ" opens as a script. Folders go by their
// names' types only where those make them shell objects.
struct TypeCase {
    const char* name;
    FindData entry;
    bool opened;
};

void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.name; }

const TypeCase kTypes[] = {
    { "LongSBehindAShortName", MakeUnicodeEntry("SKRIPT~1.TIF", L"Skript.vb\u017F", T, T), false },
    { "LongSWithoutShortName", MakeUnicodeEntry("Skript.vb?", L"Skript.vb\u017F", T, T), false },
    { "DotlessIBehindAShortName", MakeUnicodeEntry("RECHNU~1.TIF", L"Rechnung.t\u0131f", T, T), false },
    { "BeyondAsciiInTheCodePage",
      MakeEntry("Rechnung.t\xEF"
                "f",
                T, T),
      false },
    { "BeyondAsciiBeforeTheType", MakeUnicodeEntry("LODZAN~1.TIF", L"\u0141\u00F3d\u017A Angebot.tif", T, T),
      true },
    { "BeyondAsciiBeforeTheTypeInTheCodePage",
      MakeEntry("Gr\xFC\xDF"
                "e.tif",
                T, T),
      true },
    { "FolderBeyondAscii",
      MakeEntry("Akten.M\xE4"
                "rz",
                T, T, kFolder),
      true },
    { "FolderNamedAfterAClass", MakeEntry("Akten.{21EC2020-3AEA-1069-A2DD-08002B30309D}", T, T, kFolder),
      false },
    { "FolderNamedAfterAClassOfItsOwn", MakeEntry("Akten.{egal}", T, T, kFolder), false },
    { "FolderNamedAfterAClassByItsOwnName",
      MakeUnicodeEntry("AKTEN~1.{21", L"Akten\u0141.{21EC2020-3AEA-1069-A2DD-08002B30309D}", T, T, kFolder),
      false },
    { "FolderWithBracesButNoType", MakeEntry("Akten{21EC2020-3AEA-1069-A2DD-08002B30309D}", T, T, kFolder),
      true },
    { "FolderWithBracesInTheMiddle", MakeEntry("Akten.{2023}.alt", T, T, kFolder), true },
};

class TypeAsTheShellSeesIt : public WatchPass, public testing::WithParamInterface<TypeCase> {};

TEST_P(TypeAsTheShellSeesIt, DecidesTheOpen)
{
    // Whatever the shell would take the type for has a command.
    for (const char* type : { ".vb?", ".t?f",
                              ".t\xEF"
                              "f" })
        StandIns().openCommands[type] = HostStandIns::kViewer;
    Lay({ MakeEntry("fax.tif", T, T), GetParam().entry });
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened().size(), GetParam().opened ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypeAsTheShellSeesIt, testing::ValuesIn(kTypes),
                         [](const testing::TestParamInfo<TypeCase>& info) { return info.param.name; });

// What runs code or installs something after one click of consent is never opened, also where a
// harmless-looking program is registered for it.
TEST_F(WatchPass, TypesThatRunCodeAfterOneClickAreNeverOpened)
{
    std::vector<FindData> entries = { MakeEntry("fax.tif", T, T) };
    for (const char* type : { ".docm", ".dotm", ".xlsm", ".xltm", ".xlsb", ".xlam", ".pptm", ".potm",
                              ".ppsm", ".sldm", ".ppkg", ".vsto", ".vsix", ".odc",  ".udl",  ".ica",
                              ".wcx",  ".p7b",  ".p7c",  ".pfx",  ".p12",  ".sst",  ".spc",  ".one" }) {
        entries.push_back(MakeEntry(("Anlage" + std::string(type)).c_str(), T, T));
        StandIns().openCommands[type] = { "\"C:\\Office\\Office.exe\" \"%1\"", "C:\\Office\\Office.exe" };
    }
    Lay(entries);
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax.tif" }));
}

// A folder with a desktop.ini is shown as what that file says, not as a folder of faxes; what is
// in it is looked at right before the open.
struct DesktopIniCase {
    const char* name;
    std::vector<FindData> inside;
    bool opened;
};

void PrintTo(const DesktopIniCase& c, std::ostream* out) { *out << c.name; }

const DesktopIniCase kDesktopInis[] = {
    { "Faxes", { MakeEntry("fax.tif", T, T) }, true },
    { "Empty", {}, true },
    { "DesktopIni", { MakeEntry("desktop.ini", T, T) }, false },
    { "DesktopIniInCapitals", { MakeEntry("fax.tif", T, T), MakeEntry("DESKTOP.INI", T, T) }, false },
    { "DesktopIniAsAFolder", { MakeEntry("Desktop.ini", T, T, kFolder) }, false },
    { "OtherIni", { MakeEntry("desktop.ini.txt", T, T) }, true },
};

class FolderHolding : public WatchPass, public testing::WithParamInterface<DesktopIniCase> {};

TEST_P(FolderHolding, IsOpenedOnlyAsAFolderOfFaxes)
{
    Lay({ MakeEntry("Scans", T, T, kFolder) });
    WhilePrompting([] { StandIns().listings["C:\\Faxe\\Scans\\*"] = GetParam().inside; });
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened(), GetParam().opened ? Paths{ "C:\\Faxe\\Scans\\" } : Paths{});
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderHolding, testing::ValuesIn(kDesktopInis),
                         [](const testing::TestParamInfo<DesktopIniCase>& info) { return info.param.name; });

// One answer opens ten entries at most, in listing order, and then the folder, where the rest can
// be seen; it is opened only where there is a rest that would have been opened.
struct BoundCase {
    const char* name;
    int faxes;
    std::vector<FindData> after; // the entries that sort after the faxes
    bool folderShown;
};

void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.name; }

const BoundCase kBounds[] = {
    { "One", 1, {}, false },
    { "Nine", 9, {}, false },
    { "Ten", 10, {}, false },
    { "Eleven", 11, {}, true },
    { "ThreeHundred", 300, {}, true },
    { "TenAndAFolder", 10, { MakeEntry("zz", T, T, kFolder) }, true },
    { "TenAndProgramsByContent", 10, { MakeEntry("zz1.tif", T, T), MakeEntry("zz2.pdf", T, T) }, false },
    { "TenAndProgramsByContentAndAFax",
      10,
      { MakeEntry("zz1.tif", T, T), MakeEntry("zz9.tif", T, T) },
      true },
};

class OneAnswer : public WatchPass, public testing::WithParamInterface<BoundCase> {};

TEST_P(OneAnswer, OpensABoundedNumberOfWindows)
{
    const BoundCase& c = GetParam();
    std::vector<FindData> entries;
    Paths expected;
    for (int i = 0; i < c.faxes; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "fax%03d.tif", i);
        entries.push_back(MakeEntry(name, T, T));
        if (i < 10)
            expected.push_back(std::string("C:\\Faxe\\") + name);
    }
    entries.insert(entries.end(), c.after.begin(), c.after.end());
    StandIns().contents["zz1.tif"] = "MZ";
    StandIns().contents["zz2.pdf"] = "MZ";
    if (c.folderShown)
        expected.push_back("C:\\Faxe\\");
    Lay(entries);
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Opened(), expected);
    if (c.folderShown) {
        EXPECT_EQ(StandIns().shellClasses.back(), "Folder");
    }
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T, 30)) << "all of them count as met";
}

INSTANTIATE_TEST_SUITE_P(Cases, OneAnswer, testing::ValuesIn(kBounds),
                         [](const testing::TestParamInfo<BoundCase>& info) { return info.param.name; });

// The bound is one answer's: the next answer opens its own.
TEST_F(WatchPass, EachAnswerHasItsOwnBound)
{
    std::vector<FindData> entries;
    for (int i = 0; i < 12; ++i)
        entries.push_back(MakeEntry(("a" + std::to_string(i + 10) + ".tif").c_str(), T, T));
    Lay(entries);
    Answer({ IDOK, IDOK });
    Pass();
    entries.push_back(MakeEntry("b.tif", T + 60, T + 60));
    Lay(entries);
    StandIns().now += 60;
    Pass();
    ASSERT_EQ(Opened().size(), 12u);
    EXPECT_EQ(Opened()[10], "C:\\Faxe\\");
    EXPECT_EQ(Opened()[11], "C:\\Faxe\\b.tif");
}

// The folder that is shown is the one the entries lie in, however the settings file spells it.
struct ShownFolderCase {
    const char* name;
    const char* dir;
    const char* pattern;
    const char* shown;
};

void PrintTo(const ShownFolderCase& c, std::ostream* out) { *out << c.name; }

const ShownFolderCase kShownFolders[] = {
    { "WithClosingBackslash", "C:\\Faxe\\", "C:\\Faxe\\*", "C:\\Faxe\\" },
    { "WithoutClosingBackslash", "C:\\Faxe", "C:\\Faxe*", "C:\\" },
    { "WithSlashes", "C:/Faxe/", "C:/Faxe/*", "C:/Faxe/" },
    { "TheWorkingFolder", "", "*", ".\\" },
};

class FolderShown : public WatchPass, public testing::WithParamInterface<ShownFolderCase> {};

TEST_P(FolderShown, IsWhereTheEntriesLie)
{
    m_state.settings.Dir = GetParam().dir;
    m_state.searchPattern = GetParam().pattern;
    std::vector<FindData> entries;
    for (int i = 0; i < 11; ++i)
        entries.push_back(MakeEntry(("fax" + std::to_string(i + 10) + ".tif").c_str(), T, T));
    Lay(entries);
    Answer({ IDOK });
    Pass();
    ASSERT_EQ(Opened().size(), 11u);
    EXPECT_EQ(Opened().back(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderShown, testing::ValuesIn(kShownFolders),
                         [](const testing::TestParamInfo<ShownFolderCase>& info) { return info.param.name; });

} // namespace
