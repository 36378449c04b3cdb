#include "SettingsClaim.h"

#include "platform/Paths.h"
#include "platform/System.h"

#include <cstring>

CString CSettingsClaim::KeyFor(const char* folder)
{
    return CString("Local\\Velkaron-") + UserId() + "-" + FolderIdentity(folder);
}

bool CSettingsClaim::IsFor(const char* key) const { return std::strcmp(m_key, key) == 0; }

CSettingsClaim::WaitResult CSettingsClaim::Wait(CFolderChanges& changes, DWORD milliseconds)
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
