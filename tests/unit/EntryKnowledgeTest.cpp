// What the pass remembers of entries beyond their stamps: forgotten once the folder no longer
// holds them, and bounded, the entries stamped furthest ahead going first.
#include "WatchPassFixture.h"

#include <algorithm>
#include <cstdio>

namespace {

const int64_t kNow = 1700003600; // the stand-ins' clock
const int64_t kDay = 86400;

std::vector<FindData> Numbered(const char* pattern, int count, int64_t stamp, unsigned attrib = 0)
{
    std::vector<FindData> entries;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, pattern, i);
        entries.push_back(MakeEntry(name, stamp, stamp, attrib));
    }
    return entries;
}

// New names in LastTime's own second, the old ones deleted each time: each is offered once, and
// what the pass remembers stays as small as the folder.
TEST_F(WatchPass, EntriesOfLastTimesSecondAreForgottenOnceGone)
{
    m_state.settings.LastTime = T;
    StandIns().dialogAnswers = std::vector<int>(200, IDOK);
    size_t remembered = 0;
    for (int i = 0; i < 200; ++i) {
        Lay(Numbered(("fax" + std::to_string(i) + "-%d.tif").c_str(), 2, T + 1));
        Pass();
        if (i == 9)
            remembered = m_state.known.Size();
    }
    EXPECT_EQ(Prompts(), 200);
    EXPECT_EQ(Opened().size(), 400u);
    EXPECT_EQ(m_state.known.Size(), remembered) << "it does not grow with the passes";
    EXPECT_LE(remembered, 2u);
}

struct BoundCase {
    const char* name;
    bool deletedAfterwards; // the entries stamped ahead are deleted once offered
};

const BoundCase kBounds[] = { { "AheadOnesDeleted", true }, { "AheadOnesStillThere", false } };

class Bound : public WatchPass, public testing::WithParamInterface<BoundCase> {};

// Entries stamped a day ahead fill the memory; a fax from a share whose clock runs an hour ahead
// is still offered at its first pass, once the others are gone; while they are there, it waits
// for the clock, and none of them is offered twice.
TEST_P(Bound, FaxAheadIsOfferedOnceTheFullMemoryIsGone)
{
    const std::vector<FindData> ahead =
        Numbered("voraus%05d.tif", static_cast<int>(CEntryKnowledge::kMostRemembered) + 5, kNow + kDay);
    StandIns().dialogAnswers = std::vector<int>(10, IDCANCEL);
    Lay(ahead);
    Pass();
    Pass();
    ASSERT_EQ(Prompts(), 1);
    EXPECT_EQ(m_state.known.Size(), CEntryKnowledge::kMostRemembered);

    std::vector<FindData> later = GetParam().deletedAfterwards ? std::vector<FindData>() : ahead;
    later.push_back(MakeEntry("zfax.tif", kNow + 3600, kNow + 3600));
    Lay(later);
    Pass();
    Pass();
    Pass();
    EXPECT_EQ(Prompts(), GetParam().deletedAfterwards ? 2 : 1);
    EXPECT_LE(m_state.known.Size(), CEntryKnowledge::kMostRemembered);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bound, testing::ValuesIn(kBounds),
                         [](const testing::TestParamInfo<BoundCase>& info) { return info.param.name; });

// More entries stamped in LastTime's own second than the program remembers: they are offered
// once, or once more where the clock was still in their second when the memory overflowed, never
// again after that; the settings file says their second, and a fax that comes afterwards, freshly
// written or moved in with a stamp of that very second, is still offered.
struct OneSecondCase {
    const char* name;
    int64_t stampedAgo; // before the clock, when they are first listed
    unsigned attrib;    // folders cost no look for a writer, and may be offered in their own second
    int promptsForThem;
};

const OneSecondCase kOneSeconds[] = {
    { "OldFilesAtAStart", 2 * kDay, 0, 1 },
    { "FoldersInTheClocksOwnSecond", 0, kFolder, 2 },
};

void PrintTo(const OneSecondCase& c, std::ostream* os) { *os << c.name; }

class MoreInOneSecondThanRemembered : public WatchPass, public testing::WithParamInterface<OneSecondCase> {};

TEST_P(MoreInOneSecondThanRemembered, AreOfferedOnceOrTwiceAndNoFaxAfterThemIsLost)
{
    const OneSecondCase& c = GetParam();
    StandIns().watchable = true;
    const int64_t second = kNow - c.stampedAgo;
    m_state.settings.LastTime = kNow - 3 * kDay;
    std::vector<FindData> folder = Numbered(
        "eingang%05d.tif", static_cast<int>(CEntryKnowledge::kMostRemembered) + 500, second, c.attrib);
    Lay(folder);
    std::vector<int> answers(static_cast<size_t>(c.promptsForThem), IDCANCEL);
    answers.push_back(IDOK);
    Answer(answers);
    size_t mostRemembered = 0;
    for (int i = 0; i < 4; ++i) {
        Pass();
        mostRemembered = std::max(mostRemembered, m_state.known.Size());
        StandIns().now += 1;
    }
    EXPECT_EQ(Prompts(), c.promptsForThem);
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", second, 30));
    EXPECT_LE(mostRemembered, CEntryKnowledge::kMostRemembered);

    StandIns().now += 5;
    folder.insert(folder.begin(), MakeEntry("abgelegt.tif", second, second));
    folder.push_back(MakeEntry("zfax.tif", StandIns().now - 2, StandIns().now - 2));
    StandIns().changes.push_back({ StandIns().ticks, false, { { NotifiedName::Added, L"abgelegt.tif" } } });
    Lay(folder);
    Pass();
    Pass();
    EXPECT_EQ(Prompts(), c.promptsForThem + 1);
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\abgelegt.tif", "C:\\Faxe\\zfax.tif" }));
    EXPECT_LE(m_state.known.Size(), CEntryKnowledge::kMostRemembered);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoreInOneSecondThanRemembered, testing::ValuesIn(kOneSeconds),
                         [](const testing::TestParamInfo<OneSecondCase>& info) { return info.param.name; });

// When the memory is full, a fax that the notification names takes the place of an entry stamped
// furthest ahead: the fax is offered, the entry ahead waits for the clock.
TEST_F(WatchPass, NamedFaxTakesThePlaceOfTheEntryFurthestAhead)
{
    StandIns().watchable = true;
    std::vector<FindData> folder =
        Numbered("voraus%05d.tif", static_cast<int>(CEntryKnowledge::kMostRemembered), kNow + kDay);
    folder.push_back(MakeEntry("weiter.tif", kNow + 2 * kDay, kNow + 2 * kDay));
    StandIns().dialogAnswers = { IDCANCEL, IDOK, IDOK };
    Lay(folder);
    Pass();
    Pass();
    ASSERT_EQ(Prompts(), 1);

    folder.push_back(MakeEntry("verschoben.tif", T - 7200, T - 7200));
    StandIns().changes.push_back({ StandIns().ticks, false, { { NotifiedName::Added, L"verschoben.tif" } } });
    Lay(folder);
    Pass();
    Pass();
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\verschoben.tif" }));
    EXPECT_EQ(Prompts(), 2) << "the entry furthest ahead is not offered again";
    EXPECT_LE(m_state.known.Size(), CEntryKnowledge::kMostRemembered);
}

} // namespace
