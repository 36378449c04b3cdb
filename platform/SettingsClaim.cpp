#include "SettingsClaim.h"

#include "platform/System.h"

CSettingsClaim::CSettingsClaim(CSettingsClaim&& other) noexcept
{
    *this = static_cast<CSettingsClaim&&>(other);
}

CSettingsClaim& CSettingsClaim::operator=(CSettingsClaim&& other) noexcept
{
    if (this != &other) {
        Close();
        m_turn = other.m_turn;
        m_starts = other.m_starts;
        m_newer = other.m_newer;
        m_ticket = other.m_ticket;
        m_bSuperseded = other.m_bSuperseded;
        other.m_turn = other.m_starts = other.m_newer = 0;
    }
    return *this;
}

CSettingsClaim::WaitResult CSettingsClaim::Wait(CFolderChanges& changes, DWORD milliseconds) const
{
    return m_newer ? WaitForChangeOrNewer(changes, milliseconds) : WaitForChangeAlone(changes, milliseconds);
}

CSettingsClaim::WaitResult CSettingsClaim::WaitForChangeAlone(CFolderChanges& changes, DWORD milliseconds)
{
    if (!changes.IsOpen()) {
        SleepMilliseconds(milliseconds);
        return TimedOut;
    }
    switch (changes.WaitForChange(milliseconds)) {
    case CFolderChanges::Changed:
        return Changed;
    case CFolderChanges::TimedOut:
        return TimedOut;
    case CFolderChanges::Failed:
        break;
    }
    return Failed;
}
