#pragma once
#include <windows.h>

#include <string>

// 8-bit text of the ANSI code page as UTF-16, into a buffer of a path's length; false where it
// does not fit. Characters are converted as the system's own 8-bit functions convert them.
bool WideOf(const char* text, wchar_t (&wide)[MAX_PATH]);

// The same, of any length; empty where it cannot be converted.
std::wstring WideStringOf(const char* text);

// Whether the ANSI code page holds text exactly: no character replaced, none turned into a
// look-alike, and converted back it is the very same text. Where it does, ansi holds it.
bool IsHeldAsAnsi(const wchar_t* text, char* ansi, int size);
