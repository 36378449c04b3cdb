#include "EntryKnowledge.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace {

std::string UpperCase(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

// Names are the same to Windows whatever their case. A name that the code page holds is told by
// its text, so that the listing's name and short name meet the notification's; any other by
// each of its characters.
std::string NameKey(const std::wstring& name)
{
    const std::string ansi = AnsiOf(name.c_str());
    if (ansi.find('?') == std::string::npos)
        return UpperCase(ansi);
    std::string key(1, '\0');
    for (const wchar_t c : name)
        key += std::to_string(static_cast<unsigned long>(std::towupper(static_cast<wint_t>(c)))) + ',';
    return key;
}

// The names by which the notification may give an entry: its own, and its short one.
std::vector<std::string> NameKeysOf(const FindData& entry)
{
    std::vector<std::string> keys;
    if (entry.ownName[0])
        keys.push_back(NameKey(entry.ownName));
    if (std::strchr(entry.name, '?') == nullptr)
        keys.push_back(UpperCase(entry.name));
    if (entry.shortName[0])
        keys.push_back(UpperCase(entry.shortName));
    return keys;
}

namespace {

// The key under which the listing would give an entry of that name, where the code page holds
// it; else empty.
std::string KeyOfName(const std::wstring& name)
{
    const std::string ansi = AnsiOf(name.c_str());
    return ansi.find('?') == std::string::npos ? ansi : std::string();
}

// A file of that name as the listing would give it.
FindData FileNamed(const std::wstring& name)
{
    FindData entry{};
    const std::string ansi = AnsiOf(name.c_str());
    std::snprintf(entry.name, sizeof entry.name, "%s", ansi.c_str());
    if (ansi.find('?') != std::string::npos)
        std::wcsncpy(entry.ownName, name.c_str(), sizeof entry.ownName / sizeof entry.ownName[0] - 1);
    return entry;
}

} // namespace

void CEntryKnowledge::BeginListing()
{
    m_met.clear();
    m_decided.clear();
    m_shownAgain.clear();
    m_offeredBeyondStamps.clear();
    m_offeredToOpen.clear();
    m_leftOver.clear();
    m_leftOverBeyondTheBound = false;
}

// Of what is dealt with, only entries at or after LastTime are remembered: the bulk of a folder,
// older, is passed by its stamp.
void CEntryKnowledge::Meet(const FindData& entry, int64_t stamp, int64_t lastTime)
{
    shareClock.Meet(entry);
    if ((stamp >= lastTime && dealtWith.Size() != 0) || !m_notShown.empty() || !m_answered.empty()) {
        std::string key = KeyOf(entry);
        if (dealtWith.Remembers(key) || m_notShown.count(key) || m_answered.count(key))
            m_met.insert(std::move(key));
    }
    if (m_named.empty())
        return;
    const bool namedNew = IsNamedNew(entry, stamp);
    for (std::string& name : NameKeysOf(entry)) {
        if (!m_named.count(name))
            continue;
        if (namedNew)
            m_metNamedNew.insert(name);
        m_met.insert(std::move(name));
    }
}

// A name whose decision is older than this pass's notification can be told of by no name still
// to come: it is forgotten too, unless the entry met under it is not the one decided on (put back
// with other stamps while that pass's prompt waited), which its name alone makes new.
void CEntryKnowledge::EndListing()
{
    dealtWith.ForgetAllBut(m_met);
    for (auto it = m_notShown.begin(); it != m_notShown.end();)
        it = m_met.count(*it) ? std::next(it) : m_notShown.erase(it);
    for (auto it = m_answered.begin(); it != m_answered.end();)
        it = m_met.count(it->first) ? std::next(it) : m_answered.erase(it);
    for (auto it = m_named.begin(); it != m_named.end();) {
        Named& named = it->second;
        const bool settled = named.namedIn <= named.dealtIn && named.dealtIn < m_notification &&
                             !m_metNamedNew.count(it->first);
        // One yet to be offered may have been renamed away while the folder was listed: the next
        // notification tells its new name, which must find it still yet to be offered.
        const bool met = m_met.count(it->first) != 0;
        const bool missedOnce = !met && named.namedIn > named.dealtIn && !named.missedByAListing;
        named.missedByAListing = missedOnce;
        it = (!met && !missedOnce) || settled ? m_named.erase(it) : std::next(it);
    }
    m_met.clear();
    m_metNamedNew.clear();
    shareClock.EndListing();
}

void CEntryKnowledge::EndPass(int64_t lastTime, int64_t keepUpTo, int64_t now)
{
    m_keptUpTo = std::max(lastTime, keepUpTo);
    dealtWith.EndPass(lastTime);
    // What its answer did not take, and what LastTime or the memory of what was dealt with covers.
    m_leftOver.clear();
    for (auto it = m_answered.begin(); it != m_answered.end();)
        it = it->second <= lastTime || dealtWith.Remembers(it->first, it->second) ? m_answered.erase(it)
                                                                                  : std::next(it);
    if (Size() > kMostRemembered)
        AnswerBySpan();
    m_mustWorkThrough = Size() > kMostRemembered && keepUpTo != INT64_MIN;
    if (Size() > kMostRemembered)
        dealtWith.ForgetFurthestAhead(lastTime, Size() - kMostRemembered);
    if (Size() > kMostRemembered)
        dealtWith.ForgetLastSecondBeyondTheBound(lastTime, now, Size() - kMostRemembered);
}

void CEntryKnowledge::TakeNames(const std::vector<NotifiedName>& names, int64_t lastTime)
{
    shareClock.TakeNames(names);
    if (Size() + names.size() > kMostRemembered)
        AnswerBySpan();
    if (Size() + names.size() > kMostRemembered)
        dealtWith.ForgetFurthestAhead(std::max(lastTime, m_keptUpTo),
                                      Size() + names.size() - kMostRemembered);
    CTypeVerdicts verdicts; // for these names only: the pass to come asks anew
    m_cameByName.clear();
    for (const NotifiedName& notified : names) {
        const bool came =
            notified.action == NotifiedName::Added || notified.action == NotifiedName::RenamedTo;
        if (came && m_cameByName.size() <= kMostComeByName)
            m_cameByName.push_back(notified.name);
        switch (notified.action) {
        case NotifiedName::Added:
            Name(notified.name, true);
            break;
        case NotifiedName::Removed:
            Unname(notified.name);
            break;
        case NotifiedName::RenamedFrom:
            m_renamedFrom = notified.name;
            break;
        case NotifiedName::RenamedTo:
            Rename(m_renamedFrom, notified.name, verdicts);
            m_renamedFrom.clear();
            break;
        }
    }
    if (m_cameByName.size() > kMostComeByName)
        m_cameByName.clear();
}

// The pass that this notification watched may have decided on an entry put back under the name
// after its removal: that decision stands, told by its stamp.
void CEntryKnowledge::Unname(const std::wstring& name)
{
    const auto named = m_named.find(NameKey(name));
    if (named != m_named.end() && named->second.dealtIn != m_notification)
        m_named.erase(named);
}

void CEntryKnowledge::Name(const std::wstring& name, bool evenAFolder)
{
    const std::string key = NameKey(name);
    if (HasRoom() || m_named.count(key)) {
        Named& named = m_named[key];
        named.namedIn = m_notification;
        named.onlyAsFile = !evenAFolder;
    }
}

// A rename from a name dealt with is that entry still, and not offered again; one from a name
// not yet offered (or lost with an overflow) is offered.
void CEntryKnowledge::Rename(const std::wstring& from, const std::wstring& to, CTypeVerdicts& verdicts)
{
    const bool offer = from.empty() || IsYetToBeOffered(from);
    const bool asFile = !from.empty() && IsYetToBeOfferedAsFile(from, verdicts);
    m_named.erase(NameKey(from));
    // As a file it may be a writer's temporary file made a fax; as a folder it is the entry dealt
    // with, and goes on as it.
    if (offer || asFile)
        Name(to, offer);
    else
        m_named.erase(NameKey(to));
    if (offer)
        return;
    const std::string fromKey = KeyOfName(from);
    const std::string toKey = KeyOfName(to);
    if (!fromKey.empty() && !toKey.empty())
        dealtWith.Carry(fromKey, toKey);
}

// A name the program passes over, of an entry offered and not shown, or itself named and not yet
// dealt with.
bool CEntryKnowledge::IsYetToBeOffered(const std::wstring& name) const
{
    if (name[0] == L'.' || m_notShown.count(KeyOf(FileNamed(name))))
        return true;
    const auto named = m_named.find(NameKey(name));
    return named != m_named.end() && named->second.namedIn > named->second.dealtIn;
}

// A name of a type never opened, or of a file still being written: said of a file only, as a
// folder has no type and no writer, also where a file of that name was there before.
bool CEntryKnowledge::IsYetToBeOfferedAsFile(const std::wstring& name, CTypeVerdicts& verdicts) const
{
    const FindData file = FileNamed(name);
    return IsDangerousToOpen(file, verdicts) || beingWritten.Holds(KeyOf(file));
}

const CEntryKnowledge::Named* CEntryKnowledge::Find(const FindData& entry) const
{
    if (m_named.empty())
        return nullptr;
    for (const std::string& key : NameKeysOf(entry)) {
        const auto found = m_named.find(key);
        if (found != m_named.end())
            return &found->second;
    }
    return nullptr;
}

bool CEntryKnowledge::IsNamedNew(const FindData& entry, int64_t stamp) const
{
    const Named* named = Find(entry);
    return named && named->namedIn > 0 && !(named->onlyAsFile && IsFolder(entry)) &&
           !(named->dealtIn >= named->namedIn && named->dealtStamp == stamp);
}

// The names taken at the start of a pass were given before its own notification began.
bool CEntryKnowledge::IsNamedSinceLastPass(const FindData& entry, int64_t stamp) const
{
    return IsNamedSince(m_notification - 1, entry, stamp);
}

bool CEntryKnowledge::IsNamedSince(uint32_t notification, const FindData& entry, int64_t stamp) const
{
    const Named* named = Find(entry);
    return named && named->namedIn >= notification && IsNamedNew(entry, stamp);
}

void CEntryKnowledge::Decide(const FindData& entry, int64_t stamp, bool mustKeep, bool namesMayCome)
{
    if (m_notShown.count(KeyOf(entry)))
        m_shownAgain.push_back(KeyOf(entry));
    if (!namesMayCome || (!mustKeep && m_decided.size() >= kMostRemembered))
        return;
    for (const std::string& key : NameKeysOf(entry))
        m_decided[key] = stamp;
}

// Every name the pass decided on is kept as decided on, so that a name its own notification
// gives later for the same entry does not offer it again.
void CEntryKnowledge::NotShown(const FindData& entry) { NotShown(KeyOf(entry)); }

void CEntryKnowledge::NotShown(const std::string& key)
{
    if (HasRoom())
        m_notShown.insert(key);
    m_shownAgain.erase(std::remove(m_shownAgain.begin(), m_shownAgain.end(), key), m_shownAgain.end());
}

void CEntryKnowledge::Asked(const std::vector<std::string>& notAsked)
{
    m_offeredToOpen.clear();
    for (const std::string& key : m_shownAgain)
        m_notShown.erase(key);
    m_shownAgain.clear();
    m_notShown.insert(notAsked.begin(), notAsked.end());
    for (const auto& [key, stamp] : m_decided) {
        if (!HasRoom() && !m_named.count(key))
            break;
        Named& named = m_named[key];
        named.dealtIn = m_notification;
        named.dealtStamp = stamp;
    }
    m_decided.clear();
}

void CEntryKnowledge::EndOpens(bool folderShown)
{
    if (!folderShown)
        for (const std::string& key : m_offeredToOpen)
            NotShown(key);
    m_offeredToOpen.clear();
}

void CEntryKnowledge::LeaveToNextPass(const FindData& entry, int64_t stamp)
{
    if (m_leftOverBeyondTheBound)
        return;
    std::string key = KeyOf(entry);
    if (IsAnsweredByName(key, stamp))
        return;
    // Within the bound with what is kept between passes: this pass's notes, many of them of
    // entries remembered already, join it only at the pass's end.
    if (Size() - dealtWith.NotedInThisPass() >= kMostRemembered) {
        m_leftOverBeyondTheBound = true;
        m_leftOver.clear();
        return;
    }
    m_leftOver[std::move(key)] = stamp;
}

void CEntryKnowledge::CoverWhatWasLeftOver(bool adding)
{
    if (!adding) {
        m_answered.clear();
        m_answeredBySpan = false;
    }
    m_answeredBySpan = m_answeredBySpan || m_leftOverBeyondTheBound;
    if (m_answeredBySpan)
        m_answered.clear();
    else
        for (const auto& [key, stamp] : m_leftOver)
            m_answered[key] = stamp;
    m_leftOver.clear();
    m_leftOverBeyondTheBound = false;
}

bool CEntryKnowledge::IsLeftOverAnswered(const FindData& entry, int64_t stamp) const
{
    return m_answeredBySpan || IsAnsweredByName(KeyOf(entry), stamp);
}

bool CEntryKnowledge::IsAnsweredByName(const std::string& key, int64_t stamp) const
{
    const auto found = m_answered.find(key);
    return found != m_answered.end() && found->second == stamp;
}

// Once the memory of what was dealt with may let go of an entry that an answer covers, the span
// must cover it: all the answer covers goes by span from then on.
void CEntryKnowledge::AnswerBySpan()
{
    m_answered.clear();
    m_leftOver.clear();
    m_answeredBySpan = true;
    m_leftOverBeyondTheBound = true;
}
