#include "StandIns.h"

#include "platform/HeldEntry.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

std::string Utf8Of(const wchar_t* text)
{
    std::string utf8;
    for (; *text; ++text) {
        const unsigned long c = static_cast<unsigned long>(*text);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::string NameAsOpened(const std::string& name) { return name.substr(0, LengthAsOpened(name.c_str())); }

// A name with '?' cannot be opened by (no name holds one): the entry's own name opens it then.
bool OpensByOwnName(const FindData& entry) { return entry.ownName[0] && std::strchr(entry.name, '?'); }

bool IsTheEntry(const FindData& candidate, const FindData& met)
{
    if (OpensByOwnName(met))
        return Utf8Of(candidate.ownName) == Utf8Of(met.ownName);
    return strcasecmp(candidate.name, NameAsOpened(met.name).c_str()) == 0;
}

bool IsIn(const std::vector<std::string>& names, const FindData& entry)
{
    return std::find(names.begin(), names.end(), std::string(entry.name)) != names.end();
}

// A file that another process holds sharing nothing looks held by a writer too.
bool IsWrittenNow(const FindData& entry)
{
    return IsIn(StandIns().beingWritten, entry) || IsIn(StandIns().heldWithoutSharing, entry);
}

} // namespace

// The folder as the test lays it out for the pattern of that folder, at this moment.
CHeldEntry::CHeldEntry(const CString& dir, const FindData& met)
{
    const std::vector<FindData>& entries = StandIns().listings[std::string(dir) + "*"];
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const FindData& candidate) { return IsTheEntry(candidate, met); });
    if (found == entries.end() || IsIn(StandIns().heldWithoutSharing, met))
        return;
    m_handle = CHeldHandle(1); // the stand-in holds nothing: its handle only marks the entry as held
    m_now = *found;
    const std::string name = OpensByOwnName(met) ? Utf8Of(met.ownName) : std::string(met.name);
    m_path = (std::string(dir) + NameAsOpened(name) + (IsFolder(*found) ? "\\" : "")).c_str();
    ++StandIns().heldEntries;
}

void CHeldEntry::LetGo(intptr_t) { --StandIns().heldEntries; }

bool CHeldEntry::ReadStart(std::string& start, size_t count) const
{
    const auto found = StandIns().contents.find(m_now.name);
    const std::string content = found != StandIns().contents.end() ? found->second : "II*";
    start = content.substr(0, count);
    return IsHeld();
}

void CHeldEntry::ShellOpen() const
{
    if (!IsHeld())
        return;
    StandIns().shellOpened.push_back(std::string(m_path));
    if (StandIns().whileOpening)
        StandIns().whileOpening();
}

bool IsBeingWritten(const CString&, const FindData& entry) { return IsWrittenNow(entry); }
