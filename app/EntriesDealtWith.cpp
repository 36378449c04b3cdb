#include "EntriesDealtWith.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// As it was met: written anew since, an entry stamped ahead of the clock keeps its newest stamp,
// and only its write time tells that it is not the entry met.
template <class Stamps> bool Holds(const Stamps& stamps, const FindData& entry, int64_t stamp)
{
    const auto found = stamps.find(KeyOf(entry));
    return found != stamps.end() && found->second.stamp == stamp && found->second.written == entry.time_write;
}

template <class Stamps> int64_t EraseBelow(Stamps& stamps, int64_t stamp, int64_t kept = INT64_MIN)
{
    int64_t newestErased = INT64_MIN;
    for (auto it = stamps.begin(); it != stamps.end();) {
        if (it->second.stamp < stamp && it->second.stamp != kept) {
            newestErased = std::max(newestErased, it->second.stamp);
            it = stamps.erase(it);
        } else {
            ++it;
        }
    }
    return newestErased;
}

} // namespace

bool CEntriesDealtWith::Cover(const FindData& entry, int64_t stamp, int64_t lastTime, int64_t now) const
{
    if (stamp < lastTime)
        return true;
    if (stamp == lastTime && (!m_bLastSecondKnown || stamp == m_secondDealtWith))
        return true;
    const auto found = m_known.find(KeyOf(entry));
    return found != m_known.end() && found->second.stamp == stamp &&
           (stamp <= now || found->second.written == entry.time_write);
}

// Of a second dealt with as a whole nothing needs noting: its entries cost nothing to remember.
void CEntriesDealtWith::Note(const FindData& entry, int64_t stamp)
{
    if (stamp != m_secondDealtWith)
        m_noted[KeyOf(entry)] = { stamp, entry.time_write };
}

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
        if (it->second.stamp > lastTime)
            ahead.push_back(it);
    count = std::min(count, ahead.size());
    std::partial_sort(
        ahead.begin(), ahead.begin() + static_cast<std::ptrdiff_t>(count), ahead.end(),
        [](Stamps::iterator a, Stamps::iterator b) { return a->second.stamp > b->second.stamp; });
    for (size_t i = 0; i < count; ++i)
        m_known.erase(ahead[i]);
    return count;
}

// A pass ends at a LastTime only once it has judged every entry the folder holds stamped in that
// second (one left to a writer or to the next pass holds LastTime below it). A writer on this
// clock cannot stamp a file in a second the clock has left, so what can still come stamped in it
// is only moved in or stamped back: the folder's notification names such an entry, new whatever
// its stamps, and where none comes it goes by its stamps as one stamped earlier does. So nothing
// written since is lost, and the second's entries are never offered again. While the clock is
// still in it, a fax may yet come stamped in it: those forgotten are offered once more, which is
// better than losing one, and once, as the next pass that records finds the clock past it.
void CEntriesDealtWith::ForgetLastSecondBeyondTheBound(int64_t lastTime, int64_t now, size_t count)
{
    if (lastTime < now) {
        m_secondDealtWith = lastTime;
        count = m_known.size();
    }
    for (auto it = m_known.begin(); it != m_known.end() && count != 0;) {
        if (it->second.stamp == lastTime) {
            it = m_known.erase(it);
            --count;
        } else {
            ++it;
        }
    }
}

void CEntriesDealtWith::PutOffPass(int64_t lastTime)
{
    if (m_bLastSecondKnown) {
        ForgetNotes();
        return;
    }
    for (auto it = m_noted.begin(); it != m_noted.end();)
        it = it->second.stamp != lastTime ? m_noted.erase(it) : std::next(it);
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
    const Met met = found->second;
    m_known.erase(found);
    m_known[to] = met;
}
