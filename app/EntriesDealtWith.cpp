#include "EntriesDealtWith.h"

namespace {

bool Holds(const std::map<std::string, int32_t>& stamps, const FindData& entry, int32_t stamp)
{
    const auto found = stamps.find(KeyOf(entry));
    return found != stamps.end() && found->second == stamp;
}

void EraseBelow(std::map<std::string, int32_t>& stamps, int32_t stamp)
{
    for (auto it = stamps.begin(); it != stamps.end();)
        it = it->second < stamp ? stamps.erase(it) : std::next(it);
}

} // namespace

bool CEntriesDealtWith::Cover(const FindData& entry, int32_t stamp, int32_t lastTime) const
{
    if (stamp < lastTime)
        return true;
    if (stamp == lastTime && !m_bLastSecondKnown)
        return true;
    return Holds(m_known, entry, stamp);
}

void CEntriesDealtWith::Note(const FindData& entry, int32_t stamp) { m_noted[KeyOf(entry)] = stamp; }

bool CEntriesDealtWith::IsNoted(const FindData& entry, int32_t stamp) const
{
    return Holds(m_noted, entry, stamp);
}

void CEntriesDealtWith::ForgetNotesBelow(int32_t stamp) { EraseBelow(m_noted, stamp); }

void CEntriesDealtWith::EndPass(int32_t lastTime)
{
    for (auto& [key, stamp] : m_noted)
        m_known[key] = stamp;
    m_noted.clear();
    EraseBelow(m_known, lastTime);
    m_bLastSecondKnown = true;
}
