#include "EntriesDealtWith.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

bool Holds(const std::map<std::string, int64_t>& stamps, const FindData& entry, int64_t stamp)
{
    const auto found = stamps.find(KeyOf(entry));
    return found != stamps.end() && found->second == stamp;
}

int64_t EraseBelow(std::map<std::string, int64_t>& stamps, int64_t stamp, int64_t kept = INT64_MIN)
{
    int64_t newestErased = INT64_MIN;
    for (auto it = stamps.begin(); it != stamps.end();) {
        if (it->second < stamp && it->second != kept) {
            newestErased = std::max(newestErased, it->second);
            it = stamps.erase(it);
        } else {
            ++it;
        }
    }
    return newestErased;
}

} // namespace

bool CEntriesDealtWith::Cover(const FindData& entry, int64_t stamp, int64_t lastTime) const
{
    if (stamp < lastTime)
        return true;
    if (stamp == lastTime && !m_bLastSecondKnown)
        return true;
    return Holds(m_known, entry, stamp);
}

void CEntriesDealtWith::Note(const FindData& entry, int64_t stamp) { m_noted[KeyOf(entry)] = stamp; }

bool CEntriesDealtWith::IsNoted(const FindData& entry, int64_t stamp) const
{
    return Holds(m_noted, entry, stamp);
}

int64_t CEntriesDealtWith::ForgetNotesBelow(int64_t stamp, int64_t lastTime)
{
    return EraseBelow(m_noted, stamp, lastTime);
}

size_t CEntriesDealtWith::ForgetFurthestAhead(int64_t lastTime, size_t count)
{
    std::vector<Stamps::iterator> ahead;
    for (auto it = m_known.begin(); it != m_known.end(); ++it)
        if (it->second > lastTime)
            ahead.push_back(it);
    count = std::min(count, ahead.size());
    std::partial_sort(ahead.begin(), ahead.begin() + static_cast<std::ptrdiff_t>(count), ahead.end(),
                      [](Stamps::iterator a, Stamps::iterator b) { return a->second > b->second; });
    for (size_t i = 0; i < count; ++i)
        m_known.erase(ahead[i]);
    return count;
}

void CEntriesDealtWith::PutOffPass(int64_t lastTime)
{
    if (m_bLastSecondKnown) {
        ForgetNotes();
        return;
    }
    for (auto it = m_noted.begin(); it != m_noted.end();)
        it = it->second != lastTime ? m_noted.erase(it) : std::next(it);
    EndPass(lastTime);
}

void CEntriesDealtWith::EndPass(int64_t lastTime)
{
    for (auto& [key, stamp] : m_noted)
        m_known[key] = stamp;
    m_noted.clear();
    EraseBelow(m_known, lastTime);
    m_bLastSecondKnown = true;
}

void CEntriesDealtWith::ForgetAllBut(const std::set<std::string>& met)
{
    for (auto it = m_known.begin(); it != m_known.end();)
        it = met.count(it->first) ? std::next(it) : m_known.erase(it);
}

void CEntriesDealtWith::Carry(const std::string& from, const std::string& to)
{
    const auto found = m_known.find(from);
    if (found == m_known.end())
        return;
    const int64_t stamp = found->second;
    m_known.erase(found);
    m_known[to] = stamp;
}
