#pragma once
#include "HandleOwner.h"
#include "WinTypes.h"

#include <cstdint>

// Owns a change notification on one folder and ends it on destruction; move-only, so it is
// ended exactly once.
class CFolderChanges {
public:
    enum WaitResult { Changed, TimedOut, Failed };

    CFolderChanges() = default;

    // Watches a folder ("" is the working folder) for names of files and folders that come, go
    // or change, and for sizes and write times. Not open where that cannot be set up.
    static CFolderChanges Watch(const char* folder);

    bool IsOpen() const { return m_handle.IsOpen(); }
    // Waits for a change, at most that long.
    WaitResult WaitForChange(DWORD milliseconds);
    // Arms the notification for the next change, once a wait has seen one.
    bool Rearm();
    void Close() { m_handle.Close(); }

private:
    friend class CSettingsClaim; // waits on the notification and a newer start at once
    explicit CFolderChanges(intptr_t handle) : m_handle(handle) {}
    static void End(intptr_t handle);

    CHandleOwner<intptr_t, End> m_handle;
};
