#include <io.h>
#include <string.h>

#include "platform/FolderListing.h"

// The listing with 32-bit time stamps. The 64-bit C runtime has none; its 64-bit stamps are cut
// to the 32 bits the program works with, as the 32-bit runtime's own listing gives them.
#ifdef _WIN64
typedef _finddata64i32_t CrtFindData;
#define CrtFindFirst _findfirst64i32
#define CrtFindNext _findnext64i32
#else
typedef _finddata32_t CrtFindData;
#define CrtFindFirst _findfirst32
#define CrtFindNext _findnext32
#endif

static void CopyEntry(const CrtFindData& from, FindData& to)
{
    to.attrib = from.attrib;
    to.time_create = static_cast<int32_t>(from.time_create);
    to.time_access = static_cast<int32_t>(from.time_access);
    to.time_write = static_cast<int32_t>(from.time_write);
    to.size = from.size;
    memcpy(to.name, from.name, sizeof to.name);
}

CFindHandle FindFirstEntry(const char* pattern, FindData& entry)
{
    CrtFindData data{};
    const intptr_t handle = CrtFindFirst(pattern, &data);
    if (handle != -1)
        CopyEntry(data, entry);
    return CFindHandle(handle);
}

bool CFindHandle::FindNext(FindData& entry)
{
    CrtFindData data{};
    if (CrtFindNext(m_handle, &data) != 0)
        return false;
    CopyEntry(data, entry);
    return true;
}

void CFindHandle::Close()
{
    if (IsOpen())
        _findclose(Release());
}
