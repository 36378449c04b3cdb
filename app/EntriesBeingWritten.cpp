#include "EntriesBeingWritten.h"

#include <algorithm>

namespace {

// A fax over a telephone line takes up to a minute a page; half an hour lets a thirty-page fax
// finish at that pace, and is still short beside the hours a lost fax would wait.
const int64_t kLongestWrite = 30 * 60;

} // namespace

void CEntriesBeingWritten::BeginPass()
{
    m_previous = std::move(m_current);
    m_current.clear();
    m_bAny = false;
}

bool CEntriesBeingWritten::WaitFor(const FindData& entry, int64_t stamp, int64_t now)
{
    const std::string key = KeyOf(entry);
    const auto before = m_previous.find(key);
    const int64_t since = before != m_previous.end() ? before->second.since : now;
    const bool wait = now - since < kLongestWrite;
    m_current[key] = { since, wait };
    if (wait) {
        m_oldestStamp = m_bAny ? std::min(m_oldestStamp, stamp) : stamp;
        m_bAny = true;
    }
    return wait;
}

bool CEntriesBeingWritten::WaitsFor(const FindData& entry) const
{
    const auto found = m_current.find(KeyOf(entry));
    return found != m_current.end() && found->second.waited;
}
