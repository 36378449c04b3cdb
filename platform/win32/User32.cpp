#include <windows.h>

#include "platform/User32.h"

HINSTANCE AfxFindResourceHandle(const char* name, const char* type)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    return FindResourceA(module, name, type) ? module : nullptr;
}

HICON LoadIconResource(HINSTANCE module, const char* name) { return LoadIconA(module, name); }

int AfxGetSystemMetrics(int index) { return GetSystemMetrics(index); }
