#include "SettingsClaim.h"

#include "platform/System.h"

CSettingsClaim::WaitResult CSettingsClaim::Wait(CFolderChanges& changes, DWORD milliseconds) const
{
    return m_newer.IsOpen() ? WaitForChangeOrNewer(changes, milliseconds)
                            : WaitForChangeAlone(changes, milliseconds);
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
