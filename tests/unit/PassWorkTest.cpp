#include "WatchPassFixture.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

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

namespace {

// A flood of tiny files made in the last few minutes, at rest: each costs a look for its writer.
// Their names come before a fax's in the listing, their stamps as the flood took its shape: in name
// order over the same 250 seconds, however many.
enum class FloodShape { OneSecond, InNameOrder, AgainstNameOrder };

std::vector<FindData> Flood(FloodShape shape, int64_t now, int count = 5000)
{
    std::vector<FindData> entries;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "flut%05d.tif", i);
        const int64_t stamp = shape == FloodShape::OneSecond     ? now - 400
                              : shape == FloodShape::InNameOrder ? now - 400 + i * 250 / count
                                                                 : now - 61 - i / 20;
        entries.push_back(MakeEntry(name, stamp, stamp));
    }
    return entries;
}

int64_t OldestOf(const std::vector<FindData>& entries, size_t from)
{
    int64_t oldest = INT64_MAX;
    for (size_t i = from; i < entries.size(); ++i)
        oldest = std::min(oldest, entries[i].time_write);
    return oldest;
}

} // namespace

struct FloodCase {
    const char* name;
    FloodShape shape;
    int count;
};

const FloodCase kFloods[] = {
    { "AllInOneSecond", FloodShape::OneSecond, 5000 },
    { "MoreInOneSecondThanRemembered", FloodShape::OneSecond,
      static_cast<int>(CEntryKnowledge::kMostRemembered) + 2000 },
    { "StampedInNameOrder", FloodShape::InNameOrder, 5000 },
    { "StampedAgainstNameOrder", FloodShape::AgainstNameOrder, 5000 },
    { "MoreThanRememberedAgainstNameOrder", FloodShape::AgainstNameOrder,
      static_cast<int>(CEntryKnowledge::kMostRemembered) + 2000 },
};

void PrintTo(const FloodCase& c, std::ostream* os) { *os << c.name; }

class FloodWorkedThrough : public WatchPass, public testing::WithParamInterface<FloodCase> {};

// A pass does a bounded part of the work and leaves the rest; LastTime stays below what it left,
// the flood is asked about once, none of it twice, and at the end LastTime reaches its newest and
// what is remembered of the flood is within the bound, also where more of it was judged than fit.
TEST_P(FloodWorkedThrough, OverSeveralPassesLosingNothingAndAskingOnce)
{
    const int64_t now = StandIns().now;
    m_state.settings.LastTime = now - 3600;
    const std::vector<FindData> flood = Flood(GetParam().shape, now, GetParam().count);
    Lay(flood);
    Answer({ IDOK, IDOK });
    Pass();
    const size_t looked = StandIns().lookedAtForWriters.size();
    EXPECT_GT(looked, 0u);
    EXPECT_LT(looked, flood.size() / 2) << "the first pass did a bounded part of the work";
    ASSERT_TRUE(m_state.workLeftOver);
    const int64_t oldestLeft = OldestOf(flood, looked / 2);
    EXPECT_LT(m_state.settings.LastTime, oldestLeft) << "LastTime stays below what was left";
    EXPECT_EQ(Opened().size(), 11u) << "ten and then the folder, for the rest too";
    EXPECT_EQ(LastOpened(), "C:\\Faxe\\");

    PassUntilWorkedThrough();
    Pass();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Opened().size(), 11u);
    int64_t newest = INT64_MIN;
    for (const FindData& entry : flood)
        newest = std::max(newest, entry.time_write);
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", newest, 30));
    EXPECT_LE(m_state.known.Size(), CEntryKnowledge::kMostRemembered);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloodWorkedThrough, testing::ValuesIn(kFloods),
                         [](const testing::TestParamInfo<FloodCase>& info) { return info.param.name; });

// A fax dropped into a flood that is being worked through: where the folder's notification names
// it, the pass it wakes offers it; where none comes (a share that sends none), it is offered once
// the passes reach it. Either way it raises a prompt of its own, and the flood's rest does not.
struct FaxInFloodCase {
    const char* name;
    bool notified;
};

const FaxInFloodCase kFaxesInFloods[] = { { "NamedByTheNotification", true },
                                          { "OnAShareThatSendsNone", false } };

void PrintTo(const FaxInFloodCase& c, std::ostream* os) { *os << c.name; }

class FaxInAFlood : public WatchPass, public testing::WithParamInterface<FaxInFloodCase> {};

TEST_P(FaxInAFlood, RaisesAPromptOfItsOwn)
{
    const int64_t now = StandIns().now;
    StandIns().watchable = true;
    m_state.settings.LastTime = now - 3600;
    Lay(Flood(FloodShape::InNameOrder, now));
    Answer({ IDCANCEL, IDOK });
    Pass();
    ASSERT_EQ(Prompts(), 1);

    Folder().push_back(MakeEntry("zfax.pdf", now - 5, now - 5));
    if (GetParam().notified)
        StandIns().changes.push_back({ StandIns().ticks, false, { { NotifiedName::Added, L"zfax.pdf" } } });
    Pass(); // its listing meets the fax beyond its work; its wait is the one the fax wakes
    Pass();
    if (GetParam().notified) {
        EXPECT_TRUE(m_state.workLeftOver) << "the flood is still being worked through";
    } else {
        EXPECT_EQ(Prompts(), 1) << "the passes have not reached it yet";
        PassUntilWorkedThrough();
    }
    EXPECT_EQ(Prompts(), 2);
    ASSERT_FALSE(Opened().empty());
    EXPECT_EQ(Opened().front(), "C:\\Faxe\\zfax.pdf");
    PassUntilWorkedThrough();
    Pass();
    EXPECT_EQ(Prompts(), 2) << "offered once";
}

INSTANTIATE_TEST_SUITE_P(Cases, FaxInAFlood, testing::ValuesIn(kFaxesInFloods),
                         [](const testing::TestParamInfo<FaxInFloodCase>& info) { return info.param.name; });

// The pass that the notification wakes while a flood is worked through finds what it named by
// name and asks about that alone, without listing the whole flood first; the listings after it
// neither offer it again nor lose anything, and LastTime still ends at the flood's newest.
struct NamedInFloodCase {
    const char* name;
    const char* file;
    const char* shortName;
    const wchar_t* named; // as the notification gives it
    bool heldByWriter;    // while the woken pass looks
    bool afterQuietSecond;
    int answer;
    bool foundByName; // the woken pass asked without listing the folder
    int prompts;      // in all, the flood's included
    Paths opened;
};

const NamedInFloodCase kNamedInFloods[] = {
    { "AtRestShown", "zfax.pdf", "", L"zfax.pdf", false, true, IDOK, true, 2, { "C:\\Faxe\\zfax.pdf" } },
    { "AtRestIgnored", "zfax.pdf", "", L"zfax.pdf", false, true, IDCANCEL, true, 2, {} },
    { "ByItsShortName",
      "Telefax vom Montag.pdf",
      "TELEFA~1.PDF",
      L"TELEFA~1.PDF",
      false,
      true,
      IDOK,
      true,
      2,
      { "C:\\Faxe\\Telefax vom Montag.pdf" } },
    { "HeldByItsWriter",
      "zfax.pdf",
      "",
      L"zfax.pdf",
      true,
      true,
      IDOK,
      false,
      2,
      { "C:\\Faxe\\zfax.pdf", "C:\\Faxe\\" } },
    { "WithoutAQuietSecond",
      "zfax.pdf",
      "",
      L"zfax.pdf",
      false,
      false,
      IDOK,
      false,
      2,
      { "C:\\Faxe\\zfax.pdf", "C:\\Faxe\\" } },
    { "AProgram", "zfax.exe", "", L"zfax.exe", false, true, IDOK, false, 1, {} },
};

void PrintTo(const NamedInFloodCase& c, std::ostream* os) { *os << c.name; }

class NamedInAFlood : public WatchPass, public testing::WithParamInterface<NamedInFloodCase> {};

TEST_P(NamedInAFlood, IsAskedAboutAheadOfTheListing)
{
    const NamedInFloodCase& c = GetParam();
    const int64_t now = StandIns().now;
    StandIns().watchable = true;
    m_state.settings.LastTime = now - 3600;
    Lay(Flood(FloodShape::InNameOrder, now));
    Answer({ IDCANCEL, c.answer });
    Pass();
    ASSERT_TRUE(m_state.workLeftOver);

    FindData fax = MakeEntry(c.file, now - 5, now - 5);
    std::snprintf(fax.shortName, sizeof fax.shortName, "%s", c.shortName);
    Folder().push_back(fax);
    // It comes while a pass is under way, whose listing meets it beyond its work; its wait is the
    // one the fax's notification wakes.
    StandIns().changes.push_back({ StandIns().ticks + 500, false, { { NotifiedName::Added, c.named } } });
    Pass();
    if (c.heldByWriter)
        StandIns().beingWritten = { c.file };
    const std::string recorded = Settings();
    const size_t listedBefore = StandIns().patternsListed.size();
    m_state.quietBeforePass = c.afterQuietSecond;
    RunWatchPass(m_state);
    const bool listedTheFolder =
        std::find(StandIns().patternsListed.begin() + static_cast<long>(listedBefore),
                  StandIns().patternsListed.end(), "C:\\Faxe\\*") != StandIns().patternsListed.end();
    EXPECT_EQ(!listedTheFolder && Prompts() == 2, c.foundByName);
    if (c.foundByName) {
        EXPECT_EQ(Settings(), recorded) << "LastTime stays below the flood's rest";
    }

    StandIns().beingWritten.clear();
    PassUntilWorkedThrough();
    Pass();
    EXPECT_EQ(Prompts(), c.prompts);
    EXPECT_EQ(Opened(), c.opened);
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", now - 5, 30)) << "what was left is worked through";
}

INSTANTIATE_TEST_SUITE_P(Cases, NamedInAFlood, testing::ValuesIn(kNamedInFloods),
                         [](const testing::TestParamInfo<NamedInFloodCase>& info) {
                             return info.param.name;
                         });

// Faxes that come together while a flood is worked through are asked about by name, and opened in
// the order the folder lists them, as every pass opens them, whatever order the notification
// named them in and by whichever of their names.
struct NamedTogetherCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files; // name and short name
    std::vector<const wchar_t*> named;                      // in the order the notification gives them
    Paths opened;
};

const NamedTogetherCase kNamedTogether[] = {
    { "AgainstNameOrder",
      { { "zfax1.pdf", "" }, { "zfax2.pdf", "" } },
      { L"zfax2.pdf", L"zfax1.pdf" },
      { "C:\\Faxe\\zfax1.pdf", "C:\\Faxe\\zfax2.pdf" } },
    { "InNameOrder",
      { { "zfax1.pdf", "" }, { "zfax2.pdf", "" } },
      { L"zfax1.pdf", L"zfax2.pdf" },
      { "C:\\Faxe\\zfax1.pdf", "C:\\Faxe\\zfax2.pdf" } },
    { "WhateverTheirCase",
      { { "Zfax2.pdf", "" }, { "zfax1.PDF", "" } },
      { L"Zfax2.pdf", L"zfax1.PDF" },
      { "C:\\Faxe\\zfax1.PDF", "C:\\Faxe\\Zfax2.pdf" } },
    { "UnderscoreAfterTheLetters",
      { { "zfax_2.pdf", "" }, { "zfaxa.pdf", "" } },
      { L"zfax_2.pdf", L"zfaxa.pdf" },
      { "C:\\Faxe\\zfaxa.pdf", "C:\\Faxe\\zfax_2.pdf" } },
    { "ByTheirOwnNamesNotTheShortOnes",
      { { "Telefax.pdf", "" }, { "Telefax vom Montag.pdf", "TELEFA~1.PDF" } },
      { L"Telefax.pdf", L"TELEFA~1.PDF" },
      { "C:\\Faxe\\Telefax vom Montag.pdf", "C:\\Faxe\\Telefax.pdf" } },
};

void PrintTo(const NamedTogetherCase& c, std::ostream* os) { *os << c.name; }

class NamedTogetherInAFlood : public WatchPass, public testing::WithParamInterface<NamedTogetherCase> {};

TEST_P(NamedTogetherInAFlood, AreOpenedInListingOrder)
{
    const NamedTogetherCase& c = GetParam();
    const int64_t now = StandIns().now;
    StandIns().watchable = true;
    m_state.settings.LastTime = now - 3600;
    Lay(Flood(FloodShape::InNameOrder, now));
    Answer({ IDCANCEL, IDOK });
    Pass();
    ASSERT_TRUE(m_state.workLeftOver);

    for (const auto& [file, shortName] : c.files) {
        FindData fax = MakeEntry(file, now - 5, now - 5);
        std::snprintf(fax.shortName, sizeof fax.shortName, "%s", shortName);
        ArriveWhileListing(std::string(m_state.searchPattern), fax);
    }
    std::vector<NotifiedName> names;
    for (const wchar_t* name : c.named)
        names.push_back({ NotifiedName::Added, name });
    StandIns().changes.push_back({ StandIns().ticks + 500, false, names });
    Pass();
    const size_t listedBefore = StandIns().patternsListed.size();
    Pass();
    ASSERT_EQ(Prompts(), 2);
    ASSERT_EQ(std::count(StandIns().patternsListed.begin() + static_cast<long>(listedBefore),
                         StandIns().patternsListed.end(), "C:\\Faxe\\*"),
              0)
        << "asked by name, ahead of the listing";
    EXPECT_EQ(Opened(), c.opened);

    PassUntilWorkedThrough();
    Pass();
    EXPECT_EQ(Prompts(), 2) << "offered once";
}

INSTANTIATE_TEST_SUITE_P(Cases, NamedTogetherInAFlood, testing::ValuesIn(kNamedTogether),
                         [](const testing::TestParamInfo<NamedTogetherCase>& info) {
                             return info.param.name;
                         });

// A fax that comes while a pass lists a flood: the listing gives way to the pass that the fax's
// change wakes, so that its prompt comes within the two seconds a woken pass has, however long the
// flood takes to list (here a millisecond an entry, five seconds a listing, as 100,000 entries
// under load). Where the change gives no names, the fax waits for the listings, and is still
// offered once.
struct ArrivalInFloodCase {
    const char* name;
    bool named;
    bool withinTheGoal;
};

const ArrivalInFloodCase kArrivalsInFloods[] = { { "Named", true, true }, { "NotNamed", false, false } };

void PrintTo(const ArrivalInFloodCase& c, std::ostream* os) { *os << c.name; }

class ArrivalInAFlood : public WatchPass, public testing::WithParamInterface<ArrivalInFloodCase> {};

TEST_P(ArrivalInAFlood, HasThePassUnderWayGiveWay)
{
    const int64_t now = StandIns().now;
    StandIns().watchable = true;
    m_state.settings.LastTime = now - 3600;
    Lay(Flood(FloodShape::InNameOrder, now));
    Answer({ IDCANCEL, IDOK });
    Pass();
    ASSERT_TRUE(m_state.workLeftOver);

    int delivered = 0;
    DWORD arrivedAt = 0;
    StandIns().whileListing = [&] {
        ++StandIns().ticks;
        if (++delivered != 1000)
            return;
        arrivedAt = StandIns().ticks;
        ArriveWhileListing(std::string(m_state.searchPattern), MakeEntry("zfax.pdf", now - 5, now - 5));
        std::vector<NotifiedName> names;
        if (GetParam().named)
            names.push_back({ NotifiedName::Added, L"zfax.pdf" });
        StandIns().changes.push_back({ StandIns().ticks, false, names });
    };
    DWORD promptedAt = 0;
    WhilePrompting([&] { promptedAt = StandIns().ticks; });
    for (int i = 0; i < 20 && Prompts() < 2; ++i)
        Pass();
    ASSERT_EQ(Prompts(), 2);
    EXPECT_EQ(promptedAt - arrivedAt <= 2000, GetParam().withinTheGoal) << promptedAt - arrivedAt << " ms";
    EXPECT_EQ(Opened().front(), "C:\\Faxe\\zfax.pdf");

    PassUntilWorkedThrough();
    Pass();
    EXPECT_EQ(Prompts(), 2) << "offered once";
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", now - 5, 30)) << "what was left is worked through";
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrivalInAFlood, testing::ValuesIn(kArrivalsInFloods),
                         [](const testing::TestParamInfo<ArrivalInFloodCase>& info) {
                             return info.param.name;
                         });

// Changes that keep coming while a flood is listed break off one listing in a row at most: the
// flood is still worked through, and LastTime ends at its newest.
TEST_F(WatchPass, FloodIsWorkedThroughWhileChangesKeepComing)
{
    const int64_t now = StandIns().now;
    StandIns().watchable = true;
    m_state.settings.LastTime = now - 3600;
    const std::vector<FindData> flood = Flood(FloodShape::InNameOrder, now);
    Lay(flood);
    Answer({ IDCANCEL });
    Pass();
    int delivered = 0;
    StandIns().whileListing = [&] {
        ++StandIns().ticks;
        if (++delivered % 300 == 0)
            StandIns().changes.push_back({ StandIns().ticks, false, {} });
    };
    PassUntilWorkedThrough();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", flood.back().time_write, 30));
}

// Faxes dropped one after another into a flood of one second, more than the program remembers:
// each raises a prompt of its own, and none comes again once the memory at its bound has let go
// of them before LastTime passes them.
TEST_F(WatchPass, FaxesDroppedOneAfterAnotherIntoAFloodAreEachAskedAboutOnce)
{
    const int64_t now = StandIns().now;
    StandIns().watchable = true;
    m_state.settings.LastTime = now - 3600;
    Lay(Flood(FloodShape::OneSecond, now, static_cast<int>(CEntryKnowledge::kMostRemembered) * 2));
    const int faxes = 5;
    Answer(std::vector<int>(faxes + 1, IDCANCEL));
    Pass();
    int delivered = 0;
    int dropped = 0;
    StandIns().whileListing = [&] {
        if (++delivered != 1000 || dropped == faxes)
            return;
        ++dropped;
        const std::string name = "Telefax-" + std::to_string(dropped) + ".pdf";
        ArriveWhileListing(std::string(m_state.searchPattern), MakeEntry(name.c_str(), now - 10, now - 10));
        StandIns().changes.push_back(
            { StandIns().ticks, false, { { NotifiedName::Added, std::wstring(name.begin(), name.end()) } } });
    };
    for (int fax = 1; fax <= faxes; ++fax) {
        delivered = 0;
        for (int i = 0; i < 10 && Prompts() == fax; ++i)
            Pass();
    }
    PassUntilWorkedThrough();
    Pass();
    EXPECT_EQ(dropped, faxes);
    EXPECT_EQ(Prompts(), 1 + faxes);
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", now - 10, 30));
}

// A flood named by the notification, while a writer's file keeps LastTime below it: its names and
// what its answer covers by name take more than the room of what is remembered. The answer then
// covers by the span of their stamps, before anything else is forgotten, and no entry of the
// flood is offered again.
TEST_F(WatchPass, NamedFloodBeyondTheRoomIsAskedAboutOnce)
{
    const int64_t now = StandIns().now;
    StandIns().watchable = true;
    m_state.settings.LastTime = now - 3600;
    Lay({});
    Pass();
    std::vector<FindData> folder = Flood(FloodShape::InNameOrder, now);
    folder.insert(folder.begin(), MakeEntry("0eilig.pdf", now - 600, now - 600));
    Lay(folder);
    StandIns().beingWritten = { "0eilig.pdf" };
    std::vector<NotifiedName> names;
    for (const FindData& entry : folder)
        names.push_back(
            { NotifiedName::Added, std::wstring(entry.name, entry.name + std::strlen(entry.name)) });
    StandIns().changes.push_back({ StandIns().ticks, false, names });
    Answer({ IDCANCEL, IDCANCEL });
    Pass();
    ASSERT_EQ(Prompts(), 1);
    ASSERT_TRUE(m_state.workLeftOver);
    PassUntilWorkedThrough();
    Pass();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_LE(m_state.known.Size(), CEntryKnowledge::kMostRemembered);
}

// A fax that comes after the answer that covers a flood being worked through, while a file that a
// writer holds keeps LastTime below both: it was not there when the user answered, and raises a
// prompt of its own, however its stamps lie and whatever became of its first prompt; once shown,
// the listings after do not offer it again. Without a name from the notification it is told from
// the flood's rest by the names of what the flood's pass left over, also where a writer's file
// listed after the flood is among them and the stamps left over reach down below the fax's; beyond
// the bound, by the span of those stamps.
enum class FaxStamp { BelowTheFlood, InTheFlood, InLastTimesSecond };
enum class Writer { ListedFirst, ListedLast };

struct AfterTheAnswerCase {
    const char* name;
    FaxStamp stamp;
    std::vector<NotifiedName> names; // what the notification gives for it; none on some shares
    std::vector<int> answers;        // after the flood's
    int prompts;                     // in all, the flood's included
    Writer writer = Writer::ListedFirst;
    int flood = 5000; // entries
};

const AfterTheAnswerCase kAfterTheAnswer[] = {
    { "MovedInBelowTheFloodUnnamed", FaxStamp::BelowTheFlood, {}, { IDOK }, 2 },
    { "NamedItsFirstPromptNotShown",
      FaxStamp::InTheFlood,
      { { NotifiedName::Added, L"zfax.pdf" } },
      { -1, IDOK },
      3 },
    { "RenamedFromADotNameInLastTimesSecond",
      FaxStamp::InLastTimesSecond,
      { { NotifiedName::RenamedFrom, L".zfax.pdf.part" }, { NotifiedName::RenamedTo, L"zfax.pdf" } },
      { IDOK },
      2 },
    { "MovedInAmidTheFloodUnnamed", FaxStamp::InTheFlood, {}, { IDOK }, 2 },
    { "MovedInAboveAWriterListedAfterTheFloodUnnamed",
      FaxStamp::BelowTheFlood,
      {},
      { IDOK },
      2,
      Writer::ListedLast },
    { "NamedAmidAFloodBeyondTheBoundItsFirstPromptNotShown",
      FaxStamp::InTheFlood,
      { { NotifiedName::Added, L"zfax.pdf" } },
      { -1, IDOK },
      3,
      Writer::ListedFirst,
      static_cast<int>(CEntryKnowledge::kMostRemembered) + 2000 },
    { "MovedInBelowAFloodBeyondTheBoundUnnamed",
      FaxStamp::BelowTheFlood,
      {},
      { IDOK },
      2,
      Writer::ListedFirst,
      static_cast<int>(CEntryKnowledge::kMostRemembered) + 2000 },
};

void PrintTo(const AfterTheAnswerCase& c, std::ostream* os) { *os << c.name; }

class ComeAfterTheFloodsAnswer : public WatchPass, public testing::WithParamInterface<AfterTheAnswerCase> {};

TEST_P(ComeAfterTheFloodsAnswer, IsOfferedOnce)
{
    const AfterTheAnswerCase& c = GetParam();
    const int64_t now = StandIns().now;
    StandIns().watchable = true;
    m_state.settings.LastTime = now - 3600;
    std::vector<FindData> folder = Flood(FloodShape::InNameOrder, now, c.flood);
    const char* writersFile = c.writer == Writer::ListedFirst ? "0eilig.pdf" : "zzeilig.pdf";
    folder.insert(c.writer == Writer::ListedFirst ? folder.begin() : folder.end(),
                  MakeEntry(writersFile, now - 600, now - 600));
    Lay(folder);
    StandIns().beingWritten = { writersFile };
    std::vector<int> answers = { IDCANCEL };
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    Answer(answers);
    Pass();
    ASSERT_TRUE(m_state.workLeftOver);
    ASSERT_EQ(Prompts(), 1);
    ASSERT_EQ(m_state.settings.LastTime, now - 601) << "held below the writer's file";

    const int64_t stamp = c.stamp == FaxStamp::BelowTheFlood ? now - 500
                          : c.stamp == FaxStamp::InTheFlood  ? now - 300
                                                             : m_state.settings.LastTime;
    const FindData fax = MakeEntry("zfax.pdf", stamp, stamp);
    Folder().insert(std::upper_bound(Folder().begin(), Folder().end(), fax, ListsBefore), fax);
    if (!c.names.empty())
        StandIns().changes.push_back({ StandIns().ticks + 500, false, c.names });
    PassUntilWorkedThrough();
    for (int i = 0; i < 3; ++i)
        Pass();
    EXPECT_EQ(Prompts(), c.prompts);
    EXPECT_EQ(Count(Opened(), "C:\\Faxe\\zfax.pdf"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComeAfterTheFloodsAnswer, testing::ValuesIn(kAfterTheAnswer),
                         [](const testing::TestParamInfo<AfterTheAnswerCase>& info) {
                             return info.param.name;
                         });

// A fax named as come before the pass that asks about a flood, stamped at or below LastTime (moved
// in) and left over by that pass beyond its work: the answer deals with it as with the flood's
// rest (on "Anzeigen" the folder is shown), and no pass after offers it again.
struct LeftOverByTheAnswerCase {
    const char* name;
    int64_t belowLastTime;
};

void PrintTo(const LeftOverByTheAnswerCase& c, std::ostream* os) { *os << c.name; }

const LeftOverByTheAnswerCase kLeftOverByTheAnswer[] = {
    { "InLastTimesSecond", 0 },
    { "AnHourBelowLastTime", 3600 },
};

class NamedBeforeTheFloodsAnswer : public WatchPass,
                                   public testing::WithParamInterface<LeftOverByTheAnswerCase> {};

TEST_P(NamedBeforeTheFloodsAnswer, LeftOverByItIsNotOfferedAgain)
{
    const int64_t now = StandIns().now;
    const int64_t stamp = now - 700 - GetParam().belowLastTime;
    StandIns().watchable = true;
    m_state.settings.LastTime = now - 3600;
    const std::vector<FindData> before = { MakeEntry("0eilig.pdf", now - 600, now - 600),
                                           MakeEntry("alt.tif", now - 700, now - 700) };
    Lay(before);
    StandIns().beingWritten = { "0eilig.pdf" };
    Answer({ IDOK, IDOK, IDOK });
    // The flood and the fax come while the first prompt waits, each named.
    WhilePrompting([&] {
        std::vector<FindData> folder = Flood(FloodShape::InNameOrder, now);
        folder.push_back(MakeEntry("zfax.pdf", stamp, stamp));
        std::vector<NotifiedName> names;
        for (const FindData& entry : folder)
            names.push_back(
                { NotifiedName::Added, std::wstring(entry.name, entry.name + std::strlen(entry.name)) });
        folder.insert(folder.begin(), before.begin(), before.end());
        Lay(folder);
        StandIns().changes.push_back({ StandIns().ticks, false, names });
        StandIns().whilePrompting = nullptr;
    });
    Pass();
    ASSERT_EQ(m_state.settings.LastTime, now - 700);
    for (int i = 0; i < 3 && Prompts() == 1; ++i)
        Pass();
    ASSERT_EQ(Prompts(), 2);
    ASSERT_TRUE(m_state.workLeftOver);
    ASSERT_EQ(LastOpened(), "C:\\Faxe\\") << "the flood's rest shown in the folder";
    PassUntilWorkedThrough();
    for (int i = 0; i < 3; ++i)
        Pass();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(Count(Opened(), "C:\\Faxe\\zfax.pdf"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NamedBeforeTheFloodsAnswer, testing::ValuesIn(kLeftOverByTheAnswer),
                         [](const testing::TestParamInfo<LeftOverByTheAnswerCase>& info) {
                             return info.param.name;
                         });
