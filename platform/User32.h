#pragma once
#include "WinTypes.h"

// A resource named by its number, where a name is expected: what MAKEINTRESOURCE gives. It has a
// name of its own because <windows.h> defines MAKEINTRESOURCE differently.
inline const char* ResourceNumber(unsigned short number)
{
    return reinterpret_cast<const char*>(static_cast<UINT_PTR>(number));
}

constexpr unsigned short kGroupIconType = 14; // RT_GROUP_ICON

// The class library's function: the module that holds a resource of the program's.
HINSTANCE AfxFindResourceHandle(const char* name, const char* type);

// Our own thin wrappers of USER32, under plain names.

// Loads an icon resource at the system's large icon size.
HICON LoadIconResource(HINSTANCE module, const char* name);

int GetSystemMetric(int index);
