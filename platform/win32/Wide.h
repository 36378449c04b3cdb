#pragma once
#include <windows.h>

#include <string>

// 8-bit text of the ANSI code page as UTF-16, into a buffer of a path's length; false where it
// does not fit. Characters are converted as the system's own 8-bit functions convert them.
bool WideOf(const char* text, wchar_t (&wide)[MAX_PATH]);

// The same, of any length; empty where it cannot be converted.
std::wstring WideStringOf(const char* text);
