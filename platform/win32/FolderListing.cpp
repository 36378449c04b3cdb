#include <windows.h>

#include "platform/FolderListing.h"
#include "platform/win32/FoundEntry.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Wide.h"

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
