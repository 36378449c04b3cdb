#include <windows.h>

#include "platform/Clock.h"
#include "platform/win32/FoundEntry.h"

int64_t SecondsSince1970()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return SecondsSince1970Of(now);
}

DWORD TickCount() { return GetTickCount(); }
