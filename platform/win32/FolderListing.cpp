#include <windows.h>

#include "platform/FolderListing.h"
#include "platform/win32/FoundEntry.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Wide.h"

namespace {

// The folder ("" is the working folder) opened for its identity alone: no access to its contents,
// shared with everybody.
CHandle OpenFolder(const char* folder)
{
    return CHandle(CreateFileA(*folder ? folder : ".", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool GetIdentity(const char* folder, BY_HANDLE_FILE_INFORMATION& identity)
{
    const CHandle opened = OpenFolder(folder);
    return opened.IsOpen() && GetFileInformationByHandle(opened.Get(), &identity);
}

} // namespace

// The wide listing, so that names the ANSI code page cannot hold are still found and opened as
// what they are; the C runtime's 8-bit one gives '?' for them.
CFindHandle FindFirstEntry(const char* pattern, FindData& entry)
{
    wchar_t widePattern[MAX_PATH];
    if (!*pattern || !WideOf(pattern, widePattern))
        return CFindHandle();
    WIN32_FIND_DATAW found{};
    const HANDLE handle = FindFirstFileW(widePattern, &found);
    if (handle == INVALID_HANDLE_VALUE)
        return CFindHandle();
    FillEntry(found, entry);
    return CFindHandle(reinterpret_cast<intptr_t>(handle));
}

bool CFindHandle::FindNext(FindData& entry)
{
    WIN32_FIND_DATAW found{};
    if (!FindNextFileW(HandleOf(m_handle.Get()), &found))
        return false;
    FillEntry(found, entry);
    return true;
}

void CFindHandle::End(intptr_t handle) { FindClose(HandleOf(handle)); }

// One folder has one volume and one file index, however its path is spelled.
bool IsSameFolder(const char* first, const char* second)
{
    BY_HANDLE_FILE_INFORMATION firstIdentity{};
    BY_HANDLE_FILE_INFORMATION secondIdentity{};
    return GetIdentity(first, firstIdentity) && GetIdentity(second, secondIdentity) &&
           firstIdentity.dwVolumeSerialNumber == secondIdentity.dwVolumeSerialNumber &&
           firstIdentity.nFileIndexHigh == secondIdentity.nFileIndexHigh &&
           firstIdentity.nFileIndexLow == secondIdentity.nFileIndexLow;
}
