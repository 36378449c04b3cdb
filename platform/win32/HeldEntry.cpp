#include <windows.h>
#include <shellapi.h>

#include "platform/HeldEntry.h"
#include "platform/win32/FoundEntry.h"
#include "platform/win32/Handle.h"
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

// Held without delete sharing, an entry cannot be renamed, deleted or replaced; others may still
// read and write it, and create and change what is in a folder.
const DWORD kHeldSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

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
    CHandle held = OpenExisting(path, kHeldSharing, FILE_FLAG_BACKUP_SEMANTICS);
    if (!held.IsOpen() || !LookUp(path, m_now))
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

void CHeldEntry::ShellOpen() const
{
    if (!IsHeld())
        return;
    if (m_widePath.empty())
        ShellExecuteA(nullptr, "open", m_path, "", nullptr, SW_SHOW);
    else
        ShellExecuteW(nullptr, L"open", m_widePath.c_str(), L"", nullptr, SW_SHOW);
}

bool IsBeingWritten(const CString& dir, const FindData& entry)
{
    EntryPath path;
    if (!PathOf(dir, entry, path))
        return false;
    const CHandle probe = OpenExisting(path, FILE_SHARE_READ | FILE_SHARE_DELETE, 0);
    return !probe.IsOpen() && IsSharingFailure(GetLastError());
}
