#include "EntriesBeingWritten.h"

#include <algorithm>

namespace {

// A fax over a telephone line takes up to a minute a page; half an hour lets a thirty-page fax
// finish at that pace, and is still short beside the hours a lost fax would wait.
const int64_t kLongestWrite = 30 * 60;

// At rest: unchanged for a second, the quiet second that a settled folder shows too.
const DWORD kRestMs = 1000;

bool IsUnchanged(const FindData& entry, int64_t timeWrite, uint32_t size)
{
    return entry.time_write == timeWrite && entry.size == size;
}

} // namespace

void CEntriesBeingWritten::BeginPass()
{
    m_previous = std::move(m_current);
    ForgetThisPass();
}

void CEntriesBeingWritten::ForgetThisPass()
{
    m_current.clear();
    m_bAny = false;
    m_bLookAgain = false;
    m_bFirstMet = false;
}

void CEntriesBeingWritten::KeepWhatWasNotReached() { m_current.insert(m_previous.begin(), m_previous.end()); }

bool CEntriesBeingWritten::IsSeenAtRest(const FindData& entry, DWORD tick)
{
    const std::string key = KeyOf(entry);
    const auto before = m_previous.find(key);
    if (before == m_previous.end() || !IsUnchanged(entry, before->second.timeWrite, before->second.size) ||
        tick - before->second.seenSince < kRestMs)
        return false;
    Found kept = before->second;
    kept.waited = false;
    m_current[key] = kept;
    return true;
}

void CEntriesBeingWritten::SeenAtRest(const FindData& entry, DWORD tick)
{
    m_current[KeyOf(entry)] = { tick, false, entry.time_write, entry.size, tick - kRestMs };
}

bool CEntriesBeingWritten::WaitFor(const FindData& entry, int64_t stamp, DWORD tick, bool held,
                                   bool offerable)
{
    const std::string key = KeyOf(entry);
    const auto before = m_previous.find(key);
    const bool known = before != m_previous.end();
    const DWORD since = known ? before->second.since : tick;
    const bool unchanged = known && IsUnchanged(entry, before->second.timeWrite, before->second.size);
    const bool wait = tick - since < kLongestWrite * 1000;
    // Offered as it is once the bound is reached, and then waited for anew: a file that is never
    // at rest raises one prompt each bound, not one each pass.
    m_current[key] = { wait ? since : tick, wait, entry.time_write, entry.size,
                       unchanged ? before->second.seenSince : tick };
    if (wait) {
        m_oldestStamp = m_bAny ? std::min(m_oldestStamp, stamp) : stamp;
        m_bAny = true;
        m_bLookAgain = m_bLookAgain || (!held && offerable);
        m_bFirstMet = m_bFirstMet || (!held && !known && offerable);
    }
    return wait;
}

bool CEntriesBeingWritten::Knows(const FindData& entry) const
{
    const auto found = m_current.find(KeyOf(entry));
    return found != m_current.end() && IsUnchanged(entry, found->second.timeWrite, found->second.size);
}

bool CEntriesBeingWritten::WaitsFor(const FindData& entry) const
{
    const auto found = m_current.find(KeyOf(entry));
    return found != m_current.end() && found->second.waited;
}
