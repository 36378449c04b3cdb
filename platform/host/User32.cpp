#include "StandIns.h"

#include "platform/User32.h"

HINSTANCE const kHostModule = reinterpret_cast<HINSTANCE>(0x400000);
HICON const kHostIcon = reinterpret_cast<HICON>(0x1280);

HINSTANCE AfxFindResourceHandle(const char* name, const char* type)
{
    StandIns().resourcesLookedUp.push_back(
        { reinterpret_cast<UINT_PTR>(name), reinterpret_cast<UINT_PTR>(type) });
    return kHostModule;
}

HICON LoadIconResource(HINSTANCE module, const char* name)
{
    return module == kHostModule && name == ResourceNumber(128) ? kHostIcon : nullptr;
}

int GetSystemMetric(int index)
{
    return index == SM_CXICON ? StandIns().iconWidth : index == SM_CYICON ? StandIns().iconHeight : 0;
}
