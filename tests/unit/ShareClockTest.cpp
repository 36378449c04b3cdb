// A share whose server's clock runs ahead of this machine's stamps every fax ahead of the clock.
// The lead that the entries the notification names tell is what their time stamps are judged by.
#include "WatchPassFixture.h"

#include <cstdio>
#include <cstdlib>

namespace {

const int64_t kStart = 1700003600; // the stand-ins' clock
const int64_t kDay = 86400;

// A file that comes into the folder at kStart + at by this machine's clock, made on a server
// whose clock runs lead seconds ahead of it (or stamped so by whatever wrote it).
struct Arrival {
    const char* name;
    int64_t at;
    int64_t lead;
    // Stamped by the server's clock; or by it once it was set back, before enough faxes show
    // that; or by another clock (a device, the folder a file was moved in from).
    enum Maker { Server, ServerSetBack, Other } maker = Server;
};

struct ShareCase {
    const char* name;
    std::vector<Arrival> arrivals;
    bool namesGiven;
    int64_t recorded; // the settings file's LastTime at the end, after kStart
    Paths offeredAfterRestart;
    // Where the server's clock runs a fraction of a second beyond its lead, its whole-second
    // stamps against this machine's whole seconds may show a second more than it has reached.
    int64_t fractionShown = 0;
};

void PrintTo(const ShareCase& c, std::ostream* out) { *out << c.name; }

// The server's own clock: the lead of the latest fax that it made.
int64_t ServerLead(const std::vector<Arrival>& arrivals, size_t upTo)
{
    int64_t lead = 0;
    for (size_t i = 0; i < upTo; ++i)
        if (arrivals[i].maker != Arrival::Other)
            lead = arrivals[i].lead;
    return lead;
}

const ShareCase kShares[] = {
    { "ThreeMinutesAhead",
      { { "f1.tif", 0, 180 }, { "f2.tif", 60, 180 }, { "f3.tif", 120, 180 }, { "f4.tif", 180, 180 } },
      true,
      180 + 180,
      {} },
    // A device or a writer that stamps one file a day ahead is no clock of the share.
    { "ADayAheadAmongThem",
      { { "f1.tif", 0, 180 },
        { "f2.tif", 60, 180 },
        { "f3.tif", 120, 180 },
        { "geraet.tif", 180, kDay, Arrival::Other },
        { "f4.tif", 240, 180 } },
      true,
      240 + 180,
      { "C:\\Faxe\\geraet.tif" } },
    { "MovedInAmongThem",
      { { "f1.tif", 0, 180 },
        { "f2.tif", 60, 180 },
        { "alt.tif", 120, -7200, Arrival::Other },
        { "f3.tif", 180, 180 },
        { "f4.tif", 240, 180 },
        { "f5.tif", 300, 180 } },
      true,
      300 + 180,
      {} },
    { "HalfASecondMore",
      { { "f1.tif", 0, 181 }, { "f2.tif", 60, 181 }, { "f3.tif", 120, 181 }, { "f4.tif", 180, 181 } },
      true,
      180 + 181,
      {},
      1 },
    { "LeadThatGrows",
      { { "f1.tif", 0, 180 },
        { "f2.tif", 60, 180 },
        { "f3.tif", 120, 180 },
        { "f4.tif", 180, 600 },
        { "f5.tif", 240, 600 },
        { "f6.tif", 300, 600 } },
      true,
      300 + 600,
      {} },
    // The server's clock set right: the share's clock is this machine's again.
    { "LeadThatFalls",
      { { "f1.tif", 0, 600 },
        { "f2.tif", 60, 600 },
        { "f3.tif", 120, 600 },
        { "f4.tif", 1000, 0, Arrival::ServerSetBack },
        { "f5.tif", 1060, 0, Arrival::ServerSetBack },
        { "f6.tif", 1120, 0 } },
      true,
      1120,
      {} },
    // Without names, or with names of one moment only, no lead is known: each fax ahead is
    // remembered for the run only, and LastTime follows this machine's clock.
    { "NoNames",
      { { "f1.tif", 0, 180 }, { "f2.tif", 60, 180 }, { "f3.tif", 120, 180 }, { "f4.tif", 180, 180 } },
      false,
      180,
      { "C:\\Faxe\\f2.tif", "C:\\Faxe\\f3.tif", "C:\\Faxe\\f4.tif" } },
    { "CopiedInAtOneMoment",
      { { "f1.tif", 0, 180 }, { "f2.tif", 0, 180 }, { "f3.tif", 0, 180 }, { "f4.tif", 60, 180 } },
      true,
      -kStart, // nothing has counted yet
      { "C:\\Faxe\\f1.tif", "C:\\Faxe\\f2.tif", "C:\\Faxe\\f3.tif", "C:\\Faxe\\f4.tif" } },
};

class ShareAhead : public WatchPass, public testing::WithParamInterface<ShareCase> {
protected:
    void SetUp() override
    {
        WatchPass::SetUp();
        StandIns().watchable = true;
        m_state.mustRecord = true; // started on the folder
        Answer(std::vector<int>(32, IDOK));
    }

    int64_t LastTimeInFile() const
    {
        const std::string bytes = Settings();
        const size_t at = bytes.find("<LastTime>");
        return at == std::string::npos ? 0 : std::atoll(bytes.c_str() + at + 10);
    }

    // Passes in the arrival's second and the two after it, as the notification brings them.
    void PassesAfterAnArrival(int64_t serverLead, bool clockKnown)
    {
        for (int second = 0; second < 3; ++second) {
            Pass();
            const int64_t serverNow = StandIns().now + serverLead;
            if (!clockKnown)
                continue;
            ASSERT_LT(LastTimeInFile(), serverNow) << "the server's clock's own second is never done";
            ASSERT_LE(m_state.settings.LastTime, serverNow);
            StandIns().now += 1;
        }
    }

    std::vector<FindData> m_entries;
};

TEST_P(ShareAhead, OffersEachFaxOnceAlsoAfterARestart)
{
    const ShareCase& c = GetParam();
    Lay({});
    Pass();
    Paths expected;
    for (size_t i = 0; i < c.arrivals.size();) {
        const int64_t at = kStart + c.arrivals[i].at;
        StandIns().now = at;
        std::vector<NotifiedName> names;
        for (; i < c.arrivals.size() && kStart + c.arrivals[i].at == at; ++i) {
            const Arrival& arrival = c.arrivals[i];
            const int64_t stamp = at + arrival.lead;
            m_entries.push_back(MakeEntry(arrival.name, stamp, stamp));
            names.push_back(
                { NotifiedName::Added, std::wstring(arrival.name, arrival.name + strlen(arrival.name)) });
            expected.push_back(std::string("C:\\Faxe\\") + arrival.name);
        }
        StandIns().changes.push_back(
            { StandIns().ticks, false, c.namesGiven ? names : std::vector<NotifiedName>{} });
        Lay(m_entries);
        PassesAfterAnArrival(ServerLead(c.arrivals, i) - c.fractionShown,
                             c.arrivals[i - 1].maker != Arrival::ServerSetBack);
    }
    EXPECT_EQ(Opened(), expected) << "each once";
    EXPECT_EQ(Settings(), SettingsBytes("C:\\Faxe\\", kStart + c.recorded, 30));

    StandIns().shellOpened.clear();
    Restart();
    StandIns().now += 3600;
    Pass();
    StandIns().now += 1;
    Pass();
    EXPECT_EQ(Opened(), c.offeredAfterRestart);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShareAhead, testing::ValuesIn(kShares),
                         [](const testing::TestParamInfo<ShareCase>& info) { return info.param.name; });

// Three faxes stamped ahead alike show a lead, whether a server's clock or one device made them.
// How long a writer has been at work, and whether a file is written long ago or in the pass's own
// second, still go by this machine's clock: where the lead is wrong, the faxes that its writers
// stamp by this machine's clock are written just now, not a day ago.
class LearntLead : public WatchPass {
protected:
    void SetUp() override
    {
        WatchPass::SetUp();
        StandIns().watchable = true;
        Answer(std::vector<int>(16, IDOK));
        Lay({});
        Pass();
    }

    // Made now, stamped so, and named by the notification as added.
    void Arrive(const char* name, int64_t stamp, uint32_t size = 1000)
    {
        m_entries.push_back(MakeEntry(name, stamp, stamp));
        m_entries.back().size = size;
        StandIns().changes.push_back(
            { StandIns().ticks,
              false,
              { { NotifiedName::Added, std::wstring(name, name + strlen(name)) } } });
        Lay(m_entries);
    }

    void LearnALead(int64_t lead)
    {
        for (const char* name : { "f1.tif", "f2.tif", "f3.tif" }) {
            StandIns().now += 60;
            Arrive(name, StandIns().now + lead);
            Pass();
            Pass();
        }
    }

    std::vector<FindData> m_entries;
};

const Paths kLeadsFaxes = { "C:\\Faxe\\f1.tif", "C:\\Faxe\\f2.tif", "C:\\Faxe\\f3.tif" };

TEST_F(LearntLead, DoesNotEndTheWaitForAWriterAtWorkSinceBefore)
{
    StandIns().now += 60;
    Arrive("lang.tif", StandIns().now);
    StandIns().beingWritten = { "lang.tif" };
    Pass();
    LearnALead(kDay - 600);
    EXPECT_EQ(Opened(), kLeadsFaxes) << "not while its writer holds it";
    StandIns().beingWritten.clear();
    StandIns().now += 1;
    Pass();
    EXPECT_EQ(Opened().back(), "C:\\Faxe\\lang.tif");
}

// A fax that a writer begins once the lead is learnt, appended to without a hold, beside a fax
// moved in that is offered at once.
struct BegunCase {
    const char* name;
    bool quietBefore; // the pass that meets it first came after a quiet second
};

void PrintTo(const BegunCase& c, std::ostream* out) { *out << c.name; }

const BegunCase kBegun[] = {
    { "WithoutAQuietSecond", false },
    { "InThePassesOwnSecondAfterAQuietOne", true },
};

class BegunBehindALearntLead : public LearntLead, public testing::WithParamInterface<BegunCase> {};

TEST_P(BegunBehindALearntLead, IsOpenedOnlyOnceAtRest)
{
    LearnALead(kDay - 600);
    StandIns().shellOpened.clear();
    StandIns().now += 60;
    Arrive("alt.tif", StandIns().now - 120);
    Arrive("neu.tif", StandIns().now, 10);
    const auto writerGoesOn = [this] { Folder().back().size += 100; };
    WhilePrompting(writerGoesOn);
    m_state.quietBeforePass = GetParam().quietBefore;
    RunWatchPass(m_state);
    writerGoesOn();
    StandIns().now += 1;
    PassUnsettled();
    EXPECT_EQ(Opened(), Paths{ "C:\\Faxe\\alt.tif" }) << "not while it is written";
    WhilePrompting({});
    for (int look = 0; look < 2; ++look) { // unchanged since the last, and seen so a second on
        StandIns().now += 1;
        PassUnsettled();
    }
    EXPECT_EQ(Opened(), (Paths{ "C:\\Faxe\\alt.tif", "C:\\Faxe\\neu.tif" }));
}

INSTANTIATE_TEST_SUITE_P(Cases, BegunBehindALearntLead, testing::ValuesIn(kBegun),
                         [](const testing::TestParamInfo<BegunCase>& info) { return info.param.name; });

} // namespace
