#pragma once

// Whether a byte begins a double-byte character in the system's ANSI code page.
bool IsLeadByte(unsigned char byte);
