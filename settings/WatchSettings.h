#pragma once
#include "platform/CString.h"

#include <cstdint>
#include <cstdio>

// The program's only persistent state.
struct WatchSettings {
    CString Dir;            // the watched folder, normally ending with a backslash
    int64_t LastTime = 0;   // newest creation or modification time already dealt with
    int32_t CheckTime = 30; // seconds between two passes
};

// Reads an open settings file to its end; sets each field the file holds and leaves the others.
void LoadSettings(FILE* file, WatchSettings& settings);

// Writes the whole settings file anew. A failure is passed over: the caller goes on regardless.
void SaveSettings(const char* path, const char* dir, int64_t time, int32_t interval);
