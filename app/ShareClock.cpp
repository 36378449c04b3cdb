#include "ShareClock.h"

#include "app/EntryKnowledge.h"

#include <algorithm>

namespace {

const size_t kRun = 3;
const int64_t kBand = 2;
// Names waiting for the listing; a flood beyond them measures nothing more.
const size_t kMostAdded = 64;

} // namespace

void CShareClock::TakeNames(const std::vector<NotifiedName>& names)
{
    for (const NotifiedName& named : names) {
        if (named.action == NotifiedName::Added && m_added.size() < kMostAdded)
            m_added.push_back({ NameKey(named.name), named.seenAt });
        if (named.action == NotifiedName::Removed || named.action == NotifiedName::RenamedFrom) {
            const std::string key = NameKey(named.name);
            m_added.erase(std::remove_if(m_added.begin(), m_added.end(),
                                         [&](const Added& added) { return added.key == key; }),
                          m_added.end());
        }
    }
}

void CShareClock::Meet(const FindData& entry)
{
    if (m_added.empty())
        return;
    for (const std::string& key : NameKeysOf(entry)) {
        const auto found = std::find_if(m_added.begin(), m_added.end(),
                                        [&](const Added& added) { return added.key == key; });
        if (found != m_added.end()) {
            Measure(entry.time_create, found->seenAt);
            m_added.erase(found);
            return;
        }
    }
}

void CShareClock::Measure(int64_t created, int64_t seenAt)
{
    const int64_t lead = created - seenAt;
    const auto outOfBand = [&](const Measured& m) { return m.lead < lead - kBand || m.lead > lead + kBand; };
    if (std::any_of(m_run.begin(), m_run.end(), outOfBand))
        m_run.clear();
    if (!m_run.empty() && m_run.back().seenAt == seenAt)
        return; // taken in the same second: one moment of the server's clock, not a second one
    m_run.push_back({ lead, seenAt });
    if (m_run.size() > kRun)
        m_run.erase(m_run.begin());
    if (m_run.size() < kRun)
        return;
    const int64_t least =
        std::min_element(m_run.begin(), m_run.end(), [](const Measured& a, const Measured& b) {
            return a.lead < b.lead;
        })->lead;
    m_lead = std::max<int64_t>(least - 1, 0);
}
