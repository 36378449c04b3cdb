#pragma once
#include <windows.h>

#include "platform/HandleOwner.h"

#include <cstdint>

// The handle that a class of the platform's headers keeps as an integer, so that those headers
// need no <windows.h>.
inline HANDLE HandleOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

inline void CloseKernelObject(HANDLE handle) { CloseHandle(handle); }

// Owns a kernel object's handle.
typedef CHandleOwner<HANDLE, CloseKernelObject> CHandle;
