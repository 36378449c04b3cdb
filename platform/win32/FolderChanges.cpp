#include <windows.h>

#include "platform/FolderChanges.h"
#include "platform/win32/Handle.h"

namespace {

const DWORD kChangesWatched = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                              FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

} // namespace

// The notification's handle is kept as it is; failure gives INVALID_HANDLE_VALUE, which is never
// kept, so that "not open" has one value.
CFolderChanges CFolderChanges::Watch(const char* folder)
{
    const HANDLE handle = FindFirstChangeNotificationA(*folder ? folder : ".", FALSE, kChangesWatched);
    if (handle == INVALID_HANDLE_VALUE)
        return CFolderChanges();
    return CFolderChanges(reinterpret_cast<intptr_t>(handle));
}

// INFINITE is 0xFFFFFFFF, so an interval that wrapped to it waits without end, as the plain
// sleep of that many milliseconds would.
CFolderChanges::WaitResult CFolderChanges::WaitForChange(DWORD milliseconds)
{
    switch (WaitForSingleObject(HandleOf(m_handle.Get()), milliseconds)) {
    case WAIT_OBJECT_0:
        return Changed;
    case WAIT_TIMEOUT:
        return TimedOut;
    default:
        return Failed;
    }
}

bool CFolderChanges::Rearm() { return FindNextChangeNotification(HandleOf(m_handle.Get())) != FALSE; }

void CFolderChanges::End(intptr_t handle) { FindCloseChangeNotification(HandleOf(handle)); }
