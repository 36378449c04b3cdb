#pragma once
#include "WinTypes.h"

#include <cstdint>

// The machine's clock: seconds since 1970-01-01 00:00 UTC.
int64_t SecondsSince1970();

// Milliseconds since a fixed moment; wraps after about 49.7 days, so only differences count.
DWORD TickCount();
