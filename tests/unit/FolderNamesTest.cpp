#include "WatchPassFixture.h"

#include <utility>

namespace {

using Names = std::vector<NotifiedName>;

NotifiedName Added(const wchar_t* name) { return { NotifiedName::Added, name }; }
Names Renamed(const wchar_t* from, const wchar_t* to)
{
    return { { NotifiedName::RenamedFrom, from }, { NotifiedName::RenamedTo, to } };
}

FindData WithShortName(FindData entry, const char* shortName)
{
    std::snprintf(entry.shortName, sizeof entry.shortName, "%s", shortName);
    return entry;
}

// The folder's notification names what comes between two passes. The first pass deals with
// fax0001.tif, stamped T, so that LastTime is T; then the folder changes and names what it did.
struct NamesCase {
    const char* name;
    std::vector<FindData> before; // beside fax0001.tif
    Names names;
    std::vector<FindData> after; // beside fax0001.tif, unless it was renamed away
    Paths openedAfter;           // by the pass after the change
};

const FindData kFirst = MakeEntry("fax0001.tif", T, T);
const int64_t kNow = T + 3600; // the stand-ins' clock

const NamesCase kNames[] = {
    { "MovedInStampedTwoHoursAgo",
      {},
      { Added(L"fax0002.tif") },
      { MakeEntry("fax0002.tif", T - 7200, T - 7200) },
      { "C:\\Faxe\\fax0002.tif" } },
    { "RenamedFromADotName",
      {},
      Renamed(L".fax0002.tif.part", L"fax0002.tif"),
      { MakeEntry("fax0002.tif", T - 120, T - 120) },
      { "C:\\Faxe\\fax0002.tif" } },
    { "RenamedFromATypeNeverOpened",
      { MakeEntry("fax0002.tmp", T - 30, T - 30) },
      Renamed(L"fax0002.tmp", L"fax0002.tif"),
      { MakeEntry("fax0002.tif", T - 30, T - 30) },
      { "C:\\Faxe\\fax0002.tif" } },
    { "NamedByItsShortName",
      {},
      { Added(L"LIEFER~1.TIF") },
      { WithShortName(MakeEntry("Lieferschein Mai.tif", T - 7200, T - 7200), "LIEFER~1.TIF") },
      { "C:\\Faxe\\Lieferschein Mai.tif" } },
    { "NamedByItsOwnNameBeyondTheCodePage",
      {},
      { Added(L"\u0141\u00F3d\u017A.tif") },
      { MakeUnicodeEntry("LODZ~1.TIF", L"\u0141\u00F3d\u017A.tif", T - 7200, T - 7200) },
      { "C:\\Faxe\\LODZ~1.TIF" } },
    { "NamedInAnotherCase",
      {},
      { Added(L"FAX0002.TIF") },
      { MakeEntry("fax0002.tif", T - 7200, T - 7200) },
      { "C:\\Faxe\\fax0002.tif" } },
    // What was dealt with stays so under its new name.
    { "RenameOfTheNewestDealtWith",
      {},
      Renamed(L"fax0001.tif", L"fax0001-alt.tif"),
      { MakeEntry("fax0001-alt.tif", T, T) },
      {} },
    { "RenameOfAnOlderOneDealtWith",
      { MakeEntry("alt.tif", T - 100, T - 100) },
      Renamed(L"alt.tif", L"neu.tif"),
      { MakeEntry("neu.tif", T - 100, T - 100) },
      {} },
    // A folder's name has no type of a fax: as a file's, it would be one never opened.
    { "RenameOfAFolderDealtWith",
      { MakeEntry("Scans", T - 100, T - 100, kFolder) },
      Renamed(L"Scans", L"Scans Mai"),
      { MakeEntry("Scans Mai", T - 100, T - 100, kFolder) },
      {} },
    { "FolderRenamedFromADotName",
      {},
      Renamed(L".neu", L"Scans"),
      { MakeEntry("Scans", T - 100, T - 100, kFolder) },
      { "C:\\Faxe\\Scans\\" } },
    // Where the notification overflowed or gives no names, the stamps alone tell.
    { "NoNamesGiven", {}, {}, { MakeEntry("fax0002.tif", T - 7200, T - 7200) }, {} },
    { "AnEntryNamedThatIsGoneAgain", {}, { Added(L"weg.tif") }, {}, {} },
};

class NamesGiven : public WatchPass {
protected:
    void SetUp() override
    {
        WatchPass::SetUp();
        StandIns().watchable = true;
    }
    // A change the notification saw, with the names it gave, after which the folder is so.
    void Change(Names names, std::vector<FindData> entries)
    {
        StandIns().changes.push_back({ StandIns().ticks, false, std::move(names) });
        Lay(std::move(entries));
    }
    // That change once, while the next prompt waits.
    void ChangeWhileTheNextPromptWaits(Names names, std::vector<FindData> entries)
    {
        WhilePrompting(
            [this, names = std::move(names), entries = std::move(entries), done = false]() mutable {
                if (!std::exchange(done, true))
                    Change(names, entries);
            });
    }
};

class NamedChanges : public NamesGiven, public testing::WithParamInterface<NamesCase> {};

std::vector<FindData> Plus(std::vector<FindData> entries, const FindData& entry)
{
    entries.insert(entries.begin(), entry);
    return entries;
}

TEST_P(NamedChanges, OffersWhatCameOnceWhateverItsStamps)
{
    const NamesCase& c = GetParam();
    Lay(Plus(c.before, kFirst));
    Answer({ IDOK, IDOK, IDOK });
    Pass();
    const Paths first = Opened();
    const bool renamedAway = !c.names.empty() && c.names[0].name == L"fax0001.tif";
    Change(c.names, renamedAway ? c.after : Plus(c.after, kFirst));
    Pass();
    Pass();
    Paths expected = first;
    expected.insert(expected.end(), c.openedAfter.begin(), c.openedAfter.end());
    EXPECT_EQ(Opened(), expected);
    EXPECT_EQ(Prompts(), c.openedAfter.empty() ? 1 : 2);
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", T, 30)) << "old stamps move LastTime neither way";
}

INSTANTIATE_TEST_SUITE_P(Cases, NamedChanges, testing::ValuesIn(kNames),
                         [](const testing::TestParamInfo<NamesCase>& info) { return info.param.name; });

// A name that the pass's own notification gives for an entry its listing already offered tells
// of that very entry: it is not offered again.
TEST_F(NamedChanges, NameOfAnEntryTheListingOfferedAlreadyOffersNothing)
{
    Lay({ kFirst });
    Answer({ IDOK, IDOK });
    Change({ Added(L"fax0001.tif") }, { kFirst });
    StandIns().changes.back().atTick = 1;
    Pass();
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif" }));
    EXPECT_EQ(Prompts(), 1);
}

// A writer's temporary file, held while the fax beside it is offered, renamed to a fax once written.
TEST_F(NamedChanges, RenamedFromAHeldTemporaryFileBesideAFaxOfferedMeanwhile)
{
    Lay({ kFirst, MakeEntry("fax0002.tmp", T - 30, T - 30) });
    StandIns().beingWritten = { "fax0002.tmp" };
    Answer({ IDOK, IDOK, IDOK });
    Pass();
    StandIns().beingWritten.clear();
    Change(Renamed(L"fax0002.tmp", L"fax0002.tif"), { kFirst, MakeEntry("fax0002.tif", T - 30, T - 30) });
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\fax0002.tif" }));
    EXPECT_EQ(Prompts(), 2);
}

// Renamed into place while the prompt waits, with stamps the pass's record covers: the opens take
// it as met and at rest, and the names that come after do not offer it again.
TEST_F(NamedChanges, RenamedIntoPlaceWhileThePromptWaitsIsOpenedOnce)
{
    Lay({ kFirst });
    Answer({ IDOK, IDOK, IDOK });
    ChangeWhileTheNextPromptWaits(Renamed(L"fax0002.tmp", L"fax0002.tif"),
                                  { kFirst, MakeEntry("fax0002.tif", T - 100, T - 100) });
    Pass();
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\fax0002.tif" }));
    EXPECT_EQ(Prompts(), 1);
}

// Offered, then renamed while its prompt waits: the open finds the old name gone, and the fax under
// its new name is one not yet shown, whether it is the newest of the pass or came just before it.
struct RenamedWhileAskedCase {
    const char* name;
    std::vector<FindData> folder; // at the first pass, fax0001.tif among them
    Paths opened;                 // by that pass, whose prompt waited while it was renamed
};

const RenamedWhileAskedCase kRenamedWhileAsked[] = {
    { "TheNewest", { kFirst }, {} },
    { "OneJustBeforeTheNewest",
      { MakeEntry("fax0001.tif", kNow - 5, kNow - 5), MakeEntry("fax0002.tif", kNow - 2, kNow - 2) },
      { "C:\\Faxe\\fax0002.tif" } },
};

class RenamedWhileAsked : public NamesGiven, public testing::WithParamInterface<RenamedWhileAskedCase> {};

TEST_P(RenamedWhileAsked, IsOpenedOnceUnderItsNewName)
{
    const RenamedWhileAskedCase& c = GetParam();
    Lay(c.folder);
    std::vector<FindData> renamed = c.folder;
    for (FindData& entry : renamed)
        if (std::string(entry.name) == "fax0001.tif")
            std::snprintf(entry.name, sizeof entry.name, "fax0001-neu.tif");
    Answer({ IDOK, IDOK, IDOK });
    ChangeWhileTheNextPromptWaits(Renamed(L"fax0001.tif", L"fax0001-neu.tif"), renamed);
    Pass();
    EXPECT_EQ(Opened(), c.opened);
    Pass();
    Pass();
    Paths expected = c.opened;
    expected.push_back("C:\\Faxe\\fax0001-neu.tif");
    EXPECT_EQ(Opened(), expected);
    EXPECT_EQ(Prompts(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenamedWhileAsked, testing::ValuesIn(kRenamedWhileAsked),
                         [](const testing::TestParamInfo<RenamedWhileAskedCase>& info) {
                             return info.param.name;
                         });

// Moved in with old stamps, new only by its name, and renamed while its prompt waits.
TEST_F(NamesGiven, FaxMovedInRenamedWhileItsPromptWaitsIsOpenedUnderItsNewName)
{
    Lay({ kFirst });
    Answer({ IDOK, IDOK, IDOK });
    Pass();
    Change({ Added(L"fax0002.tif") }, { kFirst, MakeEntry("fax0002.tif", T - 7200, T - 7200) });
    ChangeWhileTheNextPromptWaits(Renamed(L"fax0002.tif", L"fax0002-neu.tif"),
                                  { kFirst, MakeEntry("fax0002-neu.tif", T - 7200, T - 7200) });
    Pass();
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\fax0002-neu.tif" }));
    EXPECT_EQ(Prompts(), 3);
}

// Renamed while the folder is listed, ahead of where the listing is: it meets the entry by
// neither name, and the next notification tells of the rename.
struct RenamedWhileListedCase {
    const char* name;
    bool offeredBefore; // named as it came, and offered by the pass after
    Paths opened;
};

const RenamedWhileListedCase kRenamedWhileListed[] = {
    { "MovedInWithOldStamps", false, { "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\zz.tif" } },
    { "OfferedBefore", true, { "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\fax0002.tif" } },
};

class RenamedWhileListed : public NamesGiven, public testing::WithParamInterface<RenamedWhileListedCase> {};

TEST_P(RenamedWhileListed, IsOfferedOnceWhateverItsStamps)
{
    const RenamedWhileListedCase& c = GetParam();
    Lay({ kFirst });
    Answer({ IDOK, IDOK, IDOK });
    Pass();
    const FindData moved = MakeEntry("fax0002.tif", T - 7200, T - 7200);
    Change({ Added(L"fax0002.tif") }, { kFirst, moved });
    if (c.offeredBefore)
        Pass();
    const std::string pattern(m_state.searchPattern);
    StandIns().whileListing = [pattern, moved, done = false]() mutable {
        if (std::exchange(done, true))
            return;
        LeaveWhileListing(pattern, "fax0002.tif");
        FindData renamed = moved;
        std::snprintf(renamed.name, sizeof renamed.name, "zz.tif");
        ArriveWhileListing(pattern, renamed);
        StandIns().changes.push_back({ StandIns().ticks, false, Renamed(L"fax0002.tif", L"zz.tif") });
    };
    Pass();
    Pass();
    Pass();
    EXPECT_EQ(Opened(), c.opened);
    EXPECT_EQ(Prompts(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenamedWhileListed, testing::ValuesIn(kRenamedWhileListed),
                         [](const testing::TestParamInfo<RenamedWhileListedCase>& info) {
                             return info.param.name;
                         });

// Deleted and put back while the prompt waits (from the wastebasket, stamped before the newest
// entry the pass met): the opens take it as met and at rest, and its names, which the next pass
// takes, removed and added, do not offer it again.
TEST_F(NamedChanges, PutBackWhileThePromptWaitsIsOpenedOnce)
{
    Lay({ MakeEntry("alt.tif", T - 300, T - 300), kFirst });
    Answer({ IDOK, IDOK, IDOK });
    ChangeWhileTheNextPromptWaits({ { NotifiedName::Removed, L"alt.tif" }, Added(L"alt.tif") },
                                  { MakeEntry("alt.tif", T - 200, T - 200), kFirst });
    Pass();
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\alt.tif", "C:\\Faxe\\fax0001.tif" }));
    EXPECT_EQ(Prompts(), 1);
}

// Offered by its stamps, deleted and put back while its prompt waits, stamped before LastTime (a
// copy kept elsewhere): the opens take it for one dealt with, and only its names, removed and
// added, tell that it came anew. The pass after offers it by them, and keeps them until it has.
// Beside a newer fax that the listing met first, the first listing keeps no note of it by which
// the opens could tell that they left it unopened.
struct PutBackCase {
    const char* name;
    std::vector<FindData> besides; // beside fax0001.tif and fax0002.tif
    Paths openedBesides;
};

const PutBackCase kPutBack[] = {
    { "TheNewestOfItsPass", {}, {} },
    { "BehindANewerFaxListedBeforeIt", { MakeEntry("a.tif", T + 20, T + 20) }, { "C:\\Faxe\\a.tif" } },
};

class PutBackBehindLastTimeWhileItsPromptWaits : public NamesGiven,
                                                 public testing::WithParamInterface<PutBackCase> {};

TEST_P(PutBackBehindLastTimeWhileItsPromptWaits, IsOfferedByTheNextPass)
{
    const PutBackCase& c = GetParam();
    Lay({ kFirst });
    Answer({ IDOK, IDOK, IDOK, IDOK });
    Pass();
    std::vector<FindData> offered = c.besides;
    offered.push_back(kFirst);
    std::vector<FindData> putBack = offered;
    offered.push_back(MakeEntry("fax0002.tif", T + 10, T + 10));
    putBack.push_back(MakeEntry("fax0002.tif", T - 100, T - 100));
    Lay(offered);
    ChangeWhileTheNextPromptWaits({ { NotifiedName::Removed, L"fax0002.tif" }, Added(L"fax0002.tif") },
                                  putBack);
    Pass();
    Pass();
    Pass();
    Paths expected = { "C:\\Faxe\\fax0001.tif" };
    expected.insert(expected.end(), c.openedBesides.begin(), c.openedBesides.end());
    expected.push_back("C:\\Faxe\\fax0002.tif");
    EXPECT_EQ(Opened(), expected);
    EXPECT_EQ(Prompts(), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, PutBackBehindLastTimeWhileItsPromptWaits, testing::ValuesIn(kPutBack),
                         [](const testing::TestParamInfo<PutBackCase>& info) { return info.param.name; });

// Named as it came, offered, then renamed: still the entry dealt with.
TEST_F(NamedChanges, RenameOfANamedEntryDealtWithOffersNothing)
{
    Lay({ kFirst });
    Answer({ IDOK, IDOK, IDOK });
    Pass();
    const FindData second = MakeEntry("fax0002.tif", T + 10, T + 10);
    StandIns().now = T + 11;
    Change({ Added(L"fax0002.tif") }, { kFirst, second });
    Pass();
    StandIns().now = T + 41;
    Change(Renamed(L"fax0002.tif", L"zz.pdf"), { kFirst, MakeEntry("zz.pdf", T + 10, T + 10) });
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\fax0002.tif" }));
    EXPECT_EQ(Prompts(), 2);
}

// One moved in again after it was dealt with is a fax that came anew.
TEST_F(NamedChanges, EntryMovedOutAndInAgainIsOfferedAgain)
{
    Lay({ kFirst, MakeEntry("alt.tif", T - 100, T - 100) });
    Answer({ IDOK, IDOK });
    Pass();
    Change({ { NotifiedName::Removed, L"alt.tif" } }, { kFirst });
    Pass();
    Change({ Added(L"alt.tif") }, { kFirst, MakeEntry("alt.tif", T - 100, T - 100) });
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\alt.tif", "C:\\Faxe\\alt.tif" }));
}

// Named while a writer still holds it: offered once the writer lets go, also when LastTime passed
// its stamps meanwhile.
TEST_F(NamedChanges, NamedFileHeldByAWriterIsOfferedOnceItIsLetGo)
{
    Lay({ kFirst });
    Answer({ IDOK, IDOK, IDOK });
    Pass();
    StandIns().beingWritten = { "fax0002.tif" };
    Change({ Added(L"fax0002.tif") }, { kFirst, MakeEntry("fax0002.tif", T - 7200, T - 7200) });
    Pass();
    EXPECT_EQ(Prompts(), 1);
    StandIns().beingWritten.clear();
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\fax0001.tif", "C:\\Faxe\\fax0002.tif" }));
}

} // namespace
