#include <windows.h>

#include "platform/CodePage.h"

bool IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }
