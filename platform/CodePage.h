#pragma once
#include <string>

// Whether a byte begins a double-byte character in the system's ANSI code page.
bool IsLeadByte(unsigned char byte);

// Text in the ANSI code page, with '?' for every character the code page cannot hold; never a
// look-alike ("best fit"), which could turn a harmless name into another one.
std::string AnsiOf(const wchar_t* text);
