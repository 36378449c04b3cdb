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

CHeldEntry::Identity IdentityOf(const FindData& entry)
{
    const auto index = StandIns().fileIndexes.find(entry.name);
    return { 0, index != StandIns().fileIndexes.end() ? index->second : 0, entry.size,
             static_cast<uint64_t>(entry.time_write) };
}

const std::vector<FindData>& FolderOf(const CString& dir)
{
    return StandIns().listings[std::string(dir) + "*"];
}

} // namespace

// The folder as the test lays it out for the pattern of that folder, at this moment.
CHeldEntry::CHeldEntry(const CString& dir, const FindData& met)
{
    const std::vector<FindData>& entries = FolderOf(dir);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const FindData& candidate) { return IsTheEntry(candidate, met); });
    if (found == entries.end() || IsIn(StandIns().heldWithoutSharing, met))
        return;
    m_handle = CHeldHandle(1); // the stand-in holds nothing: its handle only marks the entry as held
    m_now = *found;
    m_identity = IdentityOf(*found);
    const std::string name = OpensByOwnName(met) ? Utf8Of(met.ownName) : std::string(met.name);
    m_path = (std::string(dir) + NameAsOpened(name) + (IsFolder(*found) ? "\\" : "")).c_str();
    ++StandIns().heldEntries;
}

void CHeldEntry::LetGo(intptr_t) { --StandIns().heldEntries; }

bool CHeldEntry::ReadStart(std::string& start, size_t count) const
{
    if (StandIns().whileReading)
        StandIns().whileReading();
    const auto found = StandIns().contents.find(m_now.name);
    const std::string content = found != StandIns().contents.end() ? found->second : "II*";
    start = content.substr(0, count);
    return IsHeld();
}

bool CHeldEntry::HoldsEntryNamed(const char* name) const
{
    const std::vector<FindData>& entries = FolderOf(m_path);
    return IsHeld() && IsFolder(m_now) &&
           std::any_of(entries.begin(), entries.end(),
                       [&](const FindData& entry) { return strcasecmp(entry.name, name) == 0; });
}

// The entry that the held one's name leads to now, looked up as at the hold.
bool CHeldEntry::IsStillAtItsPath() const
{
    const std::string path(m_path);
    const std::string name = OpensByOwnName(m_now) ? Utf8Of(m_now.ownName) : NameAsOpened(m_now.name);
    const size_t nameStart = path.size() - name.size() - (IsFolder(m_now) ? 1 : 0);
    const std::vector<FindData>& entries = FolderOf(path.substr(0, nameStart).c_str());
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const FindData& candidate) { return IsTheEntry(candidate, m_now); });
    return IsHeld() && found != entries.end() && IsFolder(*found) == IsFolder(m_now) &&
           IdentityOf(*found) == m_identity;
}

void CHeldEntry::ShellOpen(const CString& shellClass) const
{
    if (!IsHeld())
        return;
    ShellOpenOnHost(std::string(m_path), std::string(shellClass));
    if (StandIns().whileOpening)
        StandIns().whileOpening();
}

bool IsBeingWritten(const CString&, const FindData& entry)
{
    StandIns().lookedAtForWriters.push_back(entry.name);
    return IsWrittenNow(entry);
}
