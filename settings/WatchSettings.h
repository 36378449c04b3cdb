#pragma once
#include "platform/afx/CString.h"

#include <cstdint>
#include <cstdio>

// The program's only persistent state.
struct WatchSettings {
    CString Dir;            // the watched folder, normally ending with a backslash
    int64_t LastTime = 0;   // newest creation or modification time already dealt with
    int32_t CheckTime = 30; // seconds between two passes
};

// Which of the three values a settings file held.
struct SettingsRead {
    bool dir = false;
    bool lastTime = false;
    bool checkTime = false;
};

// Reads an open settings file to its end; sets each field the file holds and leaves the others.
SettingsRead LoadSettings(FILE* file, WatchSettings& settings);

// Reads the settings file at path. Where it is the first bytes of a complete temporary file of
// it, and so a write in place that a kill or a power loss cut off, that file is read instead and
// the settings file written anew from it. False where the settings file cannot be opened.
bool ReadSettingsFile(const char* path, WatchSettings& settings);

// Removes the temporary files of the settings file at path that kills left behind, once they are
// so old that no write can still be under way, also not one of another machine that shares it.
void RemoveLeftoverTemporaryFiles(const char* path, int64_t now);

// Writes the whole settings file anew. A failure is passed over: the caller goes on regardless.
void SaveSettings(const char* path, const char* dir, int64_t time, int32_t interval);
