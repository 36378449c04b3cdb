#include <windows.h>
#include <sddl.h>

#include <climits>
#include <string>

#include "platform/SettingsClaim.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Wide.h"

namespace {

// The folder's volume and file index, as IsSameFolder tells folders apart, and the file's own
// long name, upper-cased as the file system compares names: one key for every spelling of the
// path (case, short names, another drive letter or a link to the same folder).
std::wstring KeyOf(const char* settingsPath)
{
    wchar_t path[MAX_PATH];
    wchar_t full[MAX_PATH];
    wchar_t* name = nullptr;
    const DWORD length = WideOf(settingsPath, path) ? GetFullPathNameW(path, MAX_PATH, full, &name) : 0;
    if (length == 0 || length >= MAX_PATH || !name)
        return std::wstring();
    WIN32_FIND_DATAW found{};
    const HANDLE listing = FindFirstFileW(full, &found);
    std::wstring fileName = name;
    if (listing != INVALID_HANDLE_VALUE) {
        fileName = found.cFileName;
        FindClose(listing);
    }
    *name = L'\0';
    const CHandle folder(CreateFileW(full, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION identity{};
    if (!folder.IsOpen() || !GetFileInformationByHandle(folder.Get(), &identity))
        return std::wstring();
    CharUpperBuffW(&fileName[0], static_cast<DWORD>(fileName.size()));
    wchar_t number[40];
    wsprintfW(number, L"%08lX-%08lX%08lX-", identity.dwVolumeSerialNumber, identity.nFileIndexHigh,
              identity.nFileIndexLow);
    return L"Global\\Velkaron-" + std::wstring(number) + fileName;
}

// The objects live in the machine's namespace, so that other users' sessions on this machine
// meet them too; every signed-in user may use them.
class CEveryUser {
public:
    CEveryUser()
    {
        m_attributes.nLength = sizeof m_attributes;
        ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;;GA;;;AU)(A;;GA;;;SY)", SDDL_REVISION_1,
                                                             &m_attributes.lpSecurityDescriptor, nullptr);
    }
    ~CEveryUser() { LocalFree(m_attributes.lpSecurityDescriptor); }
    CEveryUser(const CEveryUser&) = delete;
    CEveryUser& operator=(const CEveryUser&) = delete;
    SECURITY_ATTRIBUTES* Get() { return m_attributes.lpSecurityDescriptor ? &m_attributes : nullptr; }

private:
    SECURITY_ATTRIBUTES m_attributes{};
};

// A semaphore's count is the number of starts: each start adds one and takes the count as its
// ticket. Only the process holding the turn reads it, adding one and taking it back.
long CountOf(HANDLE starts)
{
    LONG before = 0;
    ReleaseSemaphore(starts, 1, &before);
    WaitForSingleObject(starts, 0);
    return before;
}

intptr_t Keep(CHandle& handle) { return reinterpret_cast<intptr_t>(handle.Release()); }

} // namespace

void CSettingsClaim::End(intptr_t handle) { CloseHandle(HandleOf(handle)); }

// A turn left by a process that ended without letting go (ended in the Task-Manager) is taken as
// any other: its record is whole either way, as it is written in one step.
CSettingsClaim CSettingsClaim::Take(const char* settingsPath)
{
    CSettingsClaim claim;
    const std::wstring key = KeyOf(settingsPath);
    if (key.empty())
        return claim;
    CEveryUser everyUser;
    CHandle starts(CreateSemaphoreW(everyUser.Get(), 0, LONG_MAX, (key + L" starts").c_str()));
    CHandle newer(CreateEventW(everyUser.Get(), FALSE, FALSE, (key + L" newer").c_str()));
    CHandle turn(CreateMutexW(everyUser.Get(), FALSE, (key + L" turn").c_str()));
    if (!starts.IsOpen() || !newer.IsOpen() || !turn.IsOpen())
        return claim;
    LONG before = 0;
    ReleaseSemaphore(starts.Get(), 1, &before);
    claim.m_ticket = before + 1;
    SetEvent(newer.Get());
    const DWORD waited = WaitForSingleObject(turn.Get(), INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
        return claim;
    // This start's own signal, and any a start before it left, are spent: only a later one counts.
    WaitForSingleObject(newer.Get(), 0);
    claim.m_bSuperseded = CountOf(starts.Get()) != claim.m_ticket;
    if (claim.m_bSuperseded)
        ReleaseMutex(turn.Get());
    claim.m_turn = CClaimHandle(Keep(turn));
    claim.m_starts = CClaimHandle(Keep(starts));
    claim.m_newer = CClaimHandle(Keep(newer));
    return claim;
}

// Take spends the signals of the starts before this one; should one still come, the count decides,
// and a signal without a newer start merely brings the pass forward.
CSettingsClaim::WaitResult CSettingsClaim::WaitForChangeOrNewer(CFolderChanges& changes,
                                                                DWORD milliseconds) const
{
    const HANDLE handles[] = { HandleOf(m_newer.Get()), HandleOf(changes.WaitHandle()) };
    switch (WaitForMultipleObjects(changes.IsOpen() ? 2 : 1, handles, FALSE, milliseconds)) {
    case WAIT_OBJECT_0:
        return CountOf(HandleOf(m_starts.Get())) != m_ticket ? Newer : TimedOut;
    case WAIT_OBJECT_0 + 1:
        return Changed;
    case WAIT_TIMEOUT:
        return TimedOut;
    default:
        return Failed;
    }
}
