#pragma once
#include "WinTypes.h"

// The module that holds a resource of the program's.
HINSTANCE AfxFindResourceHandle(const char* name, const char* type);

// Loads an icon resource at the system's large icon size.
HICON LoadIconResource(HINSTANCE module, const char* name);

int AfxGetSystemMetrics(int index);
