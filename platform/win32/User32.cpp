// Our header comes before <windows.h> here, and after it in the other files of platform/win32:
// both orders have to build.
#include "platform/User32.h"

#include <windows.h>

HINSTANCE AfxFindResourceHandle(const char* name, const char* type)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    return FindResourceA(module, name, type) ? module : nullptr;
}

HICON LoadIconResource(HINSTANCE module, const char* name) { return LoadIconA(module, name); }

int GetSystemMetric(int index) { return GetSystemMetrics(index); }
