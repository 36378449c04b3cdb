#include <windows.h>

#include "platform/Clock.h"
#include "platform/FolderChanges.h"
#include "platform/win32/Handle.h"

namespace {

const DWORD kChangesWatched = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                              FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

// A share takes at most 64 KB a read; on the local disk the system keeps what comes between two
// reads in a buffer of this size, and reports an overflow beyond it.
const DWORD kNamesBuffer = 64 * 1024;

void EndChangeNotification(HANDLE handle) { FindCloseChangeNotification(handle); }
typedef CHandleOwner<HANDLE, EndChangeNotification> CChangeNotification;

// Whether the action is one the program takes names from, and which.
bool IsNamedAction(DWORD action, NotifiedName::Action& as)
{
    switch (action) {
    case FILE_ACTION_ADDED:
        as = NotifiedName::Added;
        return true;
    case FILE_ACTION_REMOVED:
        as = NotifiedName::Removed;
        return true;
    case FILE_ACTION_RENAMED_OLD_NAME:
        as = NotifiedName::RenamedFrom;
        return true;
    case FILE_ACTION_RENAMED_NEW_NAME:
        as = NotifiedName::RenamedTo;
        return true;
    default:
        return false; // a write or a size: the listing sees it in the stamps
    }
}

} // namespace

// The folder's changes read with their names, where the folder gives them; else the bare
// notification, which wakes the pass just as well. Either way the pass waits on one handle
// that is signalled at the first change, as it always has.
struct CFolderChanges::Watching {
    CChangeNotification bare;
    CHandle folder;
    CHandle event;
    OVERLAPPED overlapped{};
    bool reading = false; // a read of names is under way
    std::unique_ptr<DWORD[]> buffer;

    ~Watching() { StopReading(); }

    bool StartReading()
    {
        ResetEvent(event.Get());
        overlapped = OVERLAPPED{};
        overlapped.hEvent = event.Get();
        reading = ReadDirectoryChangesW(folder.Get(), buffer.get(), kNamesBuffer, FALSE, kChangesWatched,
                                        nullptr, &overlapped, nullptr) != FALSE;
        return reading;
    }

    // Takes the names of a read that has ended; one that ended with nothing, or with
    // ERROR_NOTIFY_ENUM_DIR, overflowed: its names are lost, and the listing's stamps must do.
    void TakeRead(std::vector<NotifiedName>& names, BOOL wait)
    {
        DWORD bytes = 0;
        if (!reading)
            return;
        const BOOL read = GetOverlappedResult(folder.Get(), &overlapped, &bytes, wait);
        if (!read && GetLastError() == ERROR_IO_INCOMPLETE)
            return;
        reading = false; // ended, with names or with an error (the folder went away, say)
        if (!read)
            return;
        const int64_t seenAt = SecondsSince1970();
        const BYTE* at = reinterpret_cast<const BYTE*>(buffer.get());
        while (bytes >= sizeof(FILE_NOTIFY_INFORMATION)) {
            const auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(at);
            NotifiedName::Action action;
            if (IsNamedAction(record->Action, action))
                names.push_back({ action,
                                  std::wstring(record->FileName, record->FileNameLength / sizeof(WCHAR)),
                                  seenAt });
            if (record->NextEntryOffset == 0 || record->NextEntryOffset > bytes)
                break;
            at += record->NextEntryOffset;
            bytes -= record->NextEntryOffset;
        }
    }

    // A read under way is cancelled and waited for, so that the buffer outlives it.
    void StopReading()
    {
        if (!reading)
            return;
        CancelIo(folder.Get());
        DWORD bytes = 0;
        GetOverlappedResult(folder.Get(), &overlapped, &bytes, TRUE);
        reading = false;
    }
};

CFolderChanges::CFolderChanges() = default;
CFolderChanges::CFolderChanges(CFolderChanges&& other) noexcept = default;
CFolderChanges& CFolderChanges::operator=(CFolderChanges&& other) noexcept = default;
CFolderChanges::~CFolderChanges() = default;

CFolderChanges CFolderChanges::Watch(const char* folder)
{
    const char* path = *folder ? folder : ".";
    auto watching = std::make_unique<Watching>();
    watching->folder = CHandle(
        CreateFileA(path, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
    watching->event = CHandle(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    watching->buffer.reset(new DWORD[kNamesBuffer / sizeof(DWORD)]);
    if (!watching->folder.IsOpen() || !watching->event.IsOpen() || !watching->StartReading()) {
        watching = std::make_unique<Watching>();
        watching->bare = CChangeNotification(FindFirstChangeNotificationA(path, FALSE, kChangesWatched));
        if (!watching->bare.IsOpen())
            return CFolderChanges();
    }
    CFolderChanges changes;
    changes.m_watching = std::move(watching);
    return changes;
}

// 0 where it is not open: nothing to wait on.
intptr_t CFolderChanges::WaitHandle() const
{
    if (!m_watching)
        return 0;
    const Watching& watching = *m_watching;
    return reinterpret_cast<intptr_t>(watching.bare.IsOpen() ? watching.bare.Get() : watching.event.Get());
}

// INFINITE is 0xFFFFFFFF, so an interval that wrapped to it waits without end, as the plain
// sleep of that many milliseconds would.
CFolderChanges::WaitResult CFolderChanges::WaitForChange(DWORD milliseconds)
{
    switch (WaitForSingleObject(HandleOf(WaitHandle()), milliseconds)) {
    case WAIT_OBJECT_0:
        return Changed;
    case WAIT_TIMEOUT:
        return TimedOut;
    default:
        return Failed;
    }
}

bool CFolderChanges::HasChanged() const
{
    return IsOpen() && WaitForSingleObject(HandleOf(WaitHandle()), 0) == WAIT_OBJECT_0;
}

bool CFolderChanges::Rearm()
{
    Watching& watching = *m_watching;
    if (watching.bare.IsOpen())
        return FindNextChangeNotification(watching.bare.Get()) != FALSE;
    watching.TakeRead(m_names, FALSE);
    return watching.StartReading();
}

// What came since the last read is taken before the read is cancelled: a change completes the
// read at once, so a read still under way has seen nothing.
void CFolderChanges::Close()
{
    if (!m_watching)
        return;
    if (m_watching->reading && WaitForSingleObject(m_watching->event.Get(), 0) == WAIT_OBJECT_0)
        m_watching->TakeRead(m_names, TRUE);
    m_watching.reset();
}
