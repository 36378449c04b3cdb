#pragma once
#include "platform/CString.h"
#include "settings/WatchSettings.h"

#include <cstdint>

// Everything the watch loop works on; set up once at start-up and kept for the process's life.
struct WatchState {
    WatchSettings settings;
    CString settingsPath;
    CString searchPattern; // Dir followed by "*"
    int32_t newestTime = 0; // newest time stamp met so far; does not start at LastTime
};
