#include <windows.h>

#include "platform/Paths.h"
#include "platform/win32/Handle.h"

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
