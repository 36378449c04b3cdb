#pragma once
#include "WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A name that the folder's notification gave, as it gave it: the entry's own name, or at times
// its short name. A rename comes as its old name, then its new one. Each is taken at a moment of
// this machine's clock no earlier than its change.
struct NotifiedName {
    enum Action { Added, Removed, RenamedFrom, RenamedTo };
    Action action;
    std::wstring name;
    int64_t seenAt = 0; // seconds since 1970
};

// Owns a change notification on one folder and ends it on destruction; move-only, so it is
// ended exactly once.
class CFolderChanges {
public:
    enum WaitResult { Changed, TimedOut, Failed };

    CFolderChanges();
    CFolderChanges(CFolderChanges&& other) noexcept;
    CFolderChanges& operator=(CFolderChanges&& other) noexcept;
    ~CFolderChanges();

    // Watches a folder ("" is the working folder) for names of files and folders that come, go
    // or change, and for sizes and write times, and keeps the names of what came and went where
    // the folder gives them. Not open where that cannot be set up.
    static CFolderChanges Watch(const char* folder);

    bool IsOpen() const { return m_watching != nullptr; }
    // Waits for a change, at most that long.
    WaitResult WaitForChange(DWORD milliseconds);
    // Whether a change has come since it was last armed, without waiting; the next wait sees it too.
    bool HasChanged() const;
    // Arms the notification for the next change, once a wait has seen one.
    bool Rearm();
    // Ends the notification; the names it gave up to now are kept.
    void Close();

    // The names given since they were last taken, in the order of their changes. Where the
    // notification overflowed, or gives no names (some shares), some or all are missing.
    std::vector<NotifiedName> TakeNames() { return std::move(m_names); }

private:
    friend class CSettingsClaim; // waits on the notification and a newer start at once
    struct Watching;             // what each platform keeps of a notification
    intptr_t WaitHandle() const;

    std::unique_ptr<Watching> m_watching;
    std::vector<NotifiedName> m_names;
};
