#include <windows.h>

#include "platform/Paths.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Wide.h"

namespace {

// The folder ("" is the working folder) opened for its identity alone: no access to its contents,
// shared with everybody.
CHandle OpenFolder(const char* folder)
{
    return CHandle(CreateFileA(*folder ? folder : ".", 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool GetIdentity(const char* folder, BY_HANDLE_FILE_INFORMATION& identity)
{
    const CHandle opened = OpenFolder(folder);
    return opened.IsOpen() && GetFileInformationByHandle(opened.Get(), &identity);
}

} // namespace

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

namespace {

bool IsAscii(const char* text)
{
    for (; *text; ++text) {
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    }
    return true;
}

bool IsFolderAttributes(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder by a path that the ANSI code page holds, so that every 8-bit call reaches it as it
// reaches the folders of an ANSI Dir.
bool AnsiPathOf(const wchar_t* folder, CString& path)
{
    char ansi[MAX_PATH];
    wchar_t shortPath[MAX_PATH];
    if (!IsHeldAsAnsi(folder, ansi, sizeof ansi)) {
        const DWORD length = GetShortPathNameW(folder, shortPath, MAX_PATH);
        if (length == 0 || length >= MAX_PATH || !IsHeldAsAnsi(shortPath, ansi, sizeof ansi))
            return false;
    }
    path = ansi;
    return true;
}

} // namespace

// The ANSI reading goes first, so that a Dir that names a folder so keeps naming it.
bool FindFolderOfDir(const CString& dir, CString& folder)
{
    folder = dir;
    if (IsAscii(dir))
        return true;
    if (IsFolderAttributes(GetFileAttributesA(dir)))
        return true;
    wchar_t wide[MAX_PATH];
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, dir, -1, wide, MAX_PATH) == 0 ||
        !IsFolderAttributes(GetFileAttributesW(wide)))
        return false;
    return AnsiPathOf(wide, folder);
}
