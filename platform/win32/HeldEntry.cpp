#include <windows.h>
#include <shellapi.h>

#include "platform/HeldEntry.h"
#include "platform/win32/FoundEntry.h"
#include "platform/win32/Handle.h"
#include "platform/win32/OpenByShell.h"
#include "platform/win32/Wide.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

// Where an entry lies, as Windows opens it: an 8-bit path where the code page holds the entry's
// name, else (wide not empty) a wide one.
struct EntryPath {
    CString narrow;
    std::wstring wide;
};

// The short name opens the entry as well as its own; only a name with '?' does not.
bool PathOf(const CString& dir, const FindData& entry, EntryPath& path)
{
    if (!entry.ownName[0] || !std::strchr(entry.name, '?')) {
        path.narrow = dir + std::string(entry.name, LengthAsOpened(entry.name)).c_str();
        return true;
    }
    wchar_t wideDir[MAX_PATH];
    if (!WideOf(dir, wideDir))
        return false;
    path.wide = std::wstring(wideDir) + std::wstring(entry.ownName, LengthAsOpened(entry.ownName));
    return true;
}

CHandle OpenExisting(const EntryPath& path, DWORD share, DWORD flags)
{
    if (path.wide.empty())
        return CHandle(CreateFileA(path.narrow, GENERIC_READ, share, nullptr, OPEN_EXISTING, flags, nullptr));
    return CHandle(
        CreateFileW(path.wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, flags, nullptr));
}

// Somebody holds the entry open in a way that excludes readers: a writer at work on it.
bool IsSharingFailure(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Held without delete sharing, an entry cannot be renamed, deleted or replaced, and a file held
// without write sharing cannot be written; others may still read it, and create and change what
// is in a folder.
const DWORD kHeldFileSharing = FILE_SHARE_READ;
const DWORD kHeldFolderSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
const DWORD kSharingWithAWriter = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The kind, time stamps and size of what a handle holds, and what tells it from any other.
bool LearnFrom(HANDLE handle, FindData& entry, CHeldEntry::Identity& identity)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info))
        return false;
    entry.attrib = info.dwFileAttributes;
    entry.time_create = SecondsSince1970Of(info.ftCreationTime);
    entry.time_write = SecondsSince1970Of(info.ftLastWriteTime);
    entry.size = info.nFileSizeLow;
    identity.volume = info.dwVolumeSerialNumber;
    identity.index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    identity.writeTime = (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                         info.ftLastWriteTime.dwLowDateTime;
    return true;
}

// The path has opened, so it has no wildcards: the listing finds the one entry it names, under
// that entry's own name even where the path spells it by its short name.
bool LookUp(const EntryPath& path, FindData& entry)
{
    wchar_t converted[MAX_PATH];
    if (path.wide.empty() && !WideOf(path.narrow, converted))
        return false;
    WIN32_FIND_DATAW found{};
    const HANDLE listing = FindFirstFileW(path.wide.empty() ? converted : path.wide.c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE)
        return false;
    FindClose(listing);
    FillEntry(found, entry);
    return true;
}

} // namespace

CHeldEntry::CHeldEntry(const CString& dir, const FindData& met)
{
    EntryPath path;
    if (!PathOf(dir, met, path))
        return;
    CHandle held =
        OpenExisting(path, IsFolder(met) ? kHeldFolderSharing : kHeldFileSharing, FILE_FLAG_BACKUP_SEMANTICS);
    // A writer that has held the file for longer than it may is not waited for: its file is opened
    // as it is, and held as far as that writer lets it be. That nothing changed since the look is
    // seen last.
    if (!held.IsOpen() && IsSharingFailure(GetLastError()))
        held = OpenExisting(path, kSharingWithAWriter, FILE_FLAG_BACKUP_SEMANTICS);
    // The name as the listing gives it; the rest from what is held, which may no longer be what
    // the name leads to where a writer outside Windows moved another entry into its place.
    if (!held.IsOpen() || !LookUp(path, m_now) || !LearnFrom(held.Get(), m_now, m_identity))
        return;
    m_handle = CHeldHandle(reinterpret_cast<intptr_t>(held.Release()));
    m_path = path.narrow;
    m_widePath = std::move(path.wide);
    if (IsFolder(m_now)) {
        if (m_widePath.empty())
            m_path = m_path + "\\";
        else
            m_widePath += L'\\';
    }
}

void CHeldEntry::LetGo(intptr_t handle) { CloseHandle(HandleOf(handle)); }

bool CHeldEntry::ReadStart(std::string& start, size_t count) const
{
    char bytes[16];
    DWORD read = 0;
    if (!IsHeld() || count > sizeof bytes ||
        !ReadFile(HandleOf(m_handle.Get()), bytes, static_cast<DWORD>(count), &read, nullptr))
        return false;
    start.assign(bytes, read);
    return true;
}

bool CHeldEntry::HoldsEntryNamed(const char* name) const
{
    const std::wstring path = (m_widePath.empty() ? WideStringOf(m_path) : m_widePath) + WideStringOf(name);
    return IsHeld() && IsFolder(m_now) && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CHeldEntry::IsStillAtItsPath() const
{
    EntryPath path{ m_path, m_widePath };
    const CHandle now = OpenExisting(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     FILE_FLAG_BACKUP_SEMANTICS);
    FindData entry{};
    Identity identity{};
    return IsHeld() && now.IsOpen() && LearnFrom(now.Get(), entry, identity) && identity == m_identity;
}

void CHeldEntry::ShellOpen(const CString& shellClass) const
{
    if (IsHeld())
        OpenByShell(m_widePath.empty() ? WideStringOf(m_path) : m_widePath, shellClass);
}

bool IsBeingWritten(const CString& dir, const FindData& entry)
{
    EntryPath path;
    if (!PathOf(dir, entry, path))
        return false;
    const CHandle probe = OpenExisting(path, FILE_SHARE_READ | FILE_SHARE_DELETE, 0);
    return !probe.IsOpen() && IsSharingFailure(GetLastError());
}
