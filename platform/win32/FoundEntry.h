#pragma once
#include <windows.h>

#include "platform/FolderListing.h"

#include <cstdint>

// Seconds since 1970-01-01 00:00 UTC of a file time, rounded down, also before 1970.
int64_t SecondsSince1970Of(const FILETIME& time);

// The entry as the program sees it, from what FindFirstFileW or FindNextFileW found.
void FillEntry(const WIN32_FIND_DATAW& found, FindData& entry);
