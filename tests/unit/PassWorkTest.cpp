#include "WatchPassFixture.h"

#include <algorithm>

namespace {

int Count(const std::vector<std::string>& asked, const std::string& what)
{
    return static_cast<int>(std::count(asked.begin(), asked.end(), what));
}

const HostStandIns::OpenCommand kPython = { "\"C:\\Python\\python.exe\" \"%1\"", "C:\\Python\\python.exe" };

} // namespace

// The system is asked what opens a type once in a pass, whatever the case of the type's names.
struct TypesCase {
    const char* name;
    std::vector<const char*> files;
    std::vector<std::string> asked;
};

const TypesCase kTypes[] = {
    { "ManyFilesOfOneType", { "a.tif", "b.tif", "c.tif", "d.tif", "e.tif", "f.tif" }, { ".tif" } },
    { "OneTypeInThreeCases", { "a.TIF", "b.tif", "c.Tif" }, { ".TIF" } },
    { "TwoTypesInTurn", { "a.pdf", "b.tif", "c.pdf", "d.tif" }, { ".pdf", ".tif" } },
};

void PrintTo(const TypesCase& c, std::ostream* os) { *os << c.name; }

class TypesAskedOnce : public WatchPass, public testing::WithParamInterface<TypesCase> {};

TEST_P(TypesAskedOnce, InAPassOverManyNewFiles)
{
    std::vector<FindData> entries;
    for (const char* file : GetParam().files)
        entries.push_back(MakeEntry(file, T + 1, T + 1));
    Lay(entries);
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(StandIns().typesAsked, GetParam().asked);
    EXPECT_EQ(Opened().size(), GetParam().files.size()) << "each still opened";
}

INSTANTIATE_TEST_SUITE_P(Cases, TypesAskedOnce, testing::ValuesIn(kTypes),
                         [](const testing::TestParamInfo<TypesCase>& info) { return info.param.name; });

// What the system says of a type holds for its pass only: an association changed between two
// passes judges the next pass's files by the new one, either way.
struct ChangedAssociationCase {
    const char* name;
    bool firstRunsCode;
    bool nextRunsCode;
    Paths opened;
};

const ChangedAssociationCase kChangedAssociations[] = {
    { "ViewerReplacedByAnInterpreter", false, true, { "C:\\Faxe\\a.pdf", "C:\\Faxe\\b.pdf" } },
    { "InterpreterReplacedByAViewer", true, false, { "C:\\Faxe\\c.pdf" } },
};

void PrintTo(const ChangedAssociationCase& c, std::ostream* os) { *os << c.name; }

class ChangedAssociation : public WatchPass, public testing::WithParamInterface<ChangedAssociationCase> {};

TEST_P(ChangedAssociation, IsAskedAgainAtTheNextPass)
{
    const ChangedAssociationCase& c = GetParam();
    const auto associate = [](bool runsCode) {
        StandIns().openCommands[".pdf"] = runsCode ? kPython : HostStandIns::kViewer;
    };
    associate(c.firstRunsCode);
    Lay({ MakeEntry("a.pdf", T + 1, T + 1), MakeEntry("b.pdf", T + 1, T + 1) });
    Answer({ IDOK, IDOK });
    Pass();
    associate(c.nextRunsCode);
    Folder().push_back(MakeEntry("c.pdf", T + 2, T + 2));
    Pass();
    EXPECT_EQ(Count(StandIns().typesAsked, ".pdf"), 2);
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Opened(), c.opened);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedAssociation, testing::ValuesIn(kChangedAssociations),
                         [](const testing::TestParamInfo<ChangedAssociationCase>& info) {
                             return info.param.name;
                         });

// A file made and last written more than a day before the clock is not looked at for a writer:
// none can still be at work on it within the time the pass waits for one. What is made or
// written later is looked at, and one a writer holds waits.
struct WriterLookCase {
    const char* name;
    int64_t madeAgo;
    int64_t writtenAgo;
    bool held;
    bool lookedAt;
    bool offered;
};

const int64_t kDay = 24 * 60 * 60;

const WriterLookCase kWriterLooks[] = {
    { "MadeTwoDaysAgo", 2 * kDay, 2 * kDay, false, false, true },
    { "MadeExactlyADayAgo", kDay, kDay, false, false, true },
    { "MadeASecondWithinADay", kDay - 1, kDay - 1, false, true, true },
    { "MadeLongAgoWrittenLately", 2 * kDay, 90, false, true, true },
    { "HeldAndMadeAnHourAgo", 3600, 3600, true, true, false },
    { "HeldAndMadeTwoDaysAgoOfferedAsItIs", 2 * kDay, 2 * kDay, true, false, true },
};

void PrintTo(const WriterLookCase& c, std::ostream* os) { *os << c.name; }

class WriterLook : public WatchPass, public testing::WithParamInterface<WriterLookCase> {};

TEST_P(WriterLook, IsSparedWhereNoWriterCanStillBeAtWork)
{
    const WriterLookCase& c = GetParam();
    const int64_t now = StandIns().now;
    m_state.settings.LastTime = now - 3 * kDay;
    Lay({ MakeEntry("fax.tif", now - c.writtenAgo, now - c.madeAgo) });
    if (c.held)
        StandIns().beingWritten = { "fax.tif" };
    Answer({ IDOK });
    Pass();
    EXPECT_EQ(Count(StandIns().lookedAtForWriters, "fax.tif") > 0, c.lookedAt);
    EXPECT_EQ(Opened(), c.offered ? Paths{ "C:\\Faxe\\fax.tif" } : Paths{});
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterLook, testing::ValuesIn(kWriterLooks),
                         [](const testing::TestParamInfo<WriterLookCase>& info) { return info.param.name; });
