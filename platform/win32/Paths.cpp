#include <windows.h>

#include "platform/Paths.h"
#include "platform/win32/Handle.h"

#include <algorithm>
#include <string>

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

// The volume and file index where the folder can be opened. Where it cannot (a share not yet
// reachable at logon), its full path, upper-cased as the file system compares names: two starts
// on one such path still tell that they watch the same folder.
CString FolderIdentity(const char* folder)
{
    BY_HANDLE_FILE_INFORMATION identity{};
    if (GetIdentity(folder, identity)) {
        char number[32];
        wsprintfA(number, "%08lX-%08lX%08lX", identity.dwVolumeSerialNumber, identity.nFileIndexHigh,
                  identity.nFileIndexLow);
        return number;
    }
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(*folder ? folder : ".", MAX_PATH, full, nullptr);
    std::string path = length > 0 && length < MAX_PATH ? full : folder;
    CharUpperBuffA(&path[0], static_cast<DWORD>(path.size()));
    std::replace(path.begin(), path.end(), '\\', '/');
    return ("path " + path).c_str();
}
