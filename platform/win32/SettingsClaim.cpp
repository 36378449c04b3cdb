#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <climits>
#include <string>

#include "platform/SettingsClaim.h"
#include "platform/win32/Handle.h"

namespace {

// The one watching yields only between its passes, and a pass may hold a prompt that nobody
// answers, or a process (hung, or not Velkaron at all) may hold the turn and never yield. A start
// waits that long for the turn and then watches without it: the folder is never left unwatched,
// at the cost, where the one watching still asks, of the same faxes offered by both.
const DWORD kLongestWaitForTurn = 60 * 1000;

// The user's own security identifier, freed with LocalFree.
class CUserSid {
public:
    CUserSid()
    {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return;
        const CHandle owner(token);
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::string buffer(size, '\0');
        if (size < sizeof(TOKEN_USER) || !GetTokenInformation(token, TokenUser, &buffer[0], size, &size))
            return;
        m_buffer.swap(buffer);
        char* text = nullptr;
        if (ConvertSidToStringSidA(Get(), &text)) {
            m_text = text;
            LocalFree(text);
        }
    }
    PSID Get() { return reinterpret_cast<TOKEN_USER*>(&m_buffer[0])->User.Sid; }
    const std::string& Text() const { return m_text; }

private:
    std::string m_buffer = std::string(sizeof(TOKEN_USER), '\0');
    std::string m_text;
};

// The objects are made owned by the user, and only the user may use them. Another user can make
// an object of the same name only in another session; one made there is not the user's own and
// is not waited on.
class COnlyTheUser {
public:
    explicit COnlyTheUser(const std::string& sid)
    {
        m_attributes.nLength = sizeof m_attributes;
        const std::string descriptor = "O:" + sid + "D:P(A;;GA;;;" + sid + ")";
        if (sid.empty() ||
            !ConvertStringSecurityDescriptorToSecurityDescriptorA(
                descriptor.c_str(), SDDL_REVISION_1, &m_attributes.lpSecurityDescriptor, nullptr))
            m_attributes.lpSecurityDescriptor = nullptr;
    }
    ~COnlyTheUser() { LocalFree(m_attributes.lpSecurityDescriptor); }
    COnlyTheUser(const COnlyTheUser&) = delete;
    COnlyTheUser& operator=(const COnlyTheUser&) = delete;
    SECURITY_ATTRIBUTES* Get() { return m_attributes.lpSecurityDescriptor ? &m_attributes : nullptr; }

private:
    SECURITY_ATTRIBUTES m_attributes{};
};

bool IsOwnedBy(const CHandle& object, PSID user)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!object.IsOpen() || GetSecurityInfo(object.Get(), SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION,
                                            &owner, nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const bool owned = owner && EqualSid(owner, user);
    LocalFree(descriptor);
    return owned;
}

// A semaphore's count is the number of starts: each start adds one and takes the count as its
// ticket. Only the process holding the turn reads it, adding one and taking it back.
long CountOf(HANDLE starts)
{
    LONG before = 0;
    ReleaseSemaphore(starts, 1, &before);
    WaitForSingleObject(starts, 0);
    return before;
}

bool Owns(DWORD waited) { return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED; }

intptr_t Keep(CHandle& handle) { return reinterpret_cast<intptr_t>(handle.Release()); }

} // namespace

void CSettingsClaim::End(intptr_t handle) { CloseHandle(HandleOf(handle)); }

// A mutex that is closed stays owned until its thread ends; a claim given up goes on watching
// nothing, so its turn is handed on at once.
void CSettingsClaim::EndTurn(intptr_t handle)
{
    ReleaseMutex(HandleOf(handle));
    CloseHandle(HandleOf(handle));
}

CString CSettingsClaim::UserId() { return CUserSid().Text().c_str(); }

// A turn left by a process that ended without letting go (ended in the Task-Manager) is taken as
// any other: its record is whole either way, as it is written in one step.
CSettingsClaim CSettingsClaim::Take(const char* key)
{
    CSettingsClaim claim;
    claim.m_key = key;
    CUserSid user;
    COnlyTheUser onlyTheUser(user.Text());
    if (!onlyTheUser.Get())
        return claim;
    const std::string name = key;
    CHandle starts(CreateSemaphoreA(onlyTheUser.Get(), 0, LONG_MAX, (name + " starts").c_str()));
    CHandle newer(CreateEventA(onlyTheUser.Get(), FALSE, FALSE, (name + " newer").c_str()));
    CHandle turn(CreateMutexA(onlyTheUser.Get(), FALSE, (name + " turn").c_str()));
    if (!IsOwnedBy(starts, user.Get()) || !IsOwnedBy(newer, user.Get()) || !IsOwnedBy(turn, user.Get()))
        return claim;
    LONG before = 0;
    ReleaseSemaphore(starts.Get(), 1, &before);
    claim.m_ticket = before + 1;
    SetEvent(newer.Get());
    claim.m_bHoldsTurn = Owns(WaitForSingleObject(turn.Get(), kLongestWaitForTurn));
    // This start's own signal, and any a start before it left, are spent: only a later one counts.
    WaitForSingleObject(newer.Get(), 0);
    claim.m_bSuperseded = CountOf(starts.Get()) != claim.m_ticket;
    if (claim.m_bSuperseded && claim.m_bHoldsTurn)
        ReleaseMutex(turn.Get());
    claim.m_turn = CTurnHandle(Keep(turn));
    claim.m_starts = CClaimHandle(Keep(starts));
    claim.m_newer = CClaimHandle(Keep(newer));
    return claim;
}

// Take spends the signals of the starts before this one; should one still come, the count decides,
// and a signal without a newer start merely brings the pass forward. A start that stopped waiting
// for the turn takes it here once the one that held it has gone, so that a later start waits for
// this one's record.
CSettingsClaim::WaitResult CSettingsClaim::WaitForChangeOrNewer(CFolderChanges& changes, DWORD milliseconds)
{
    if (!m_bHoldsTurn)
        m_bHoldsTurn = Owns(WaitForSingleObject(HandleOf(m_turn.Get()), 0));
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
