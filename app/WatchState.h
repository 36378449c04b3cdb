#pragma once
#include "platform/CString.h"
#include "settings/WatchSettings.h"

#include <cstdint>
#include <set>
#include <string>

// Everything the watch loop works on; set up once at start-up and kept for the process's life.
struct WatchState {
    WatchSettings settings;
    CString settingsPath;
    CString searchPattern; // Dir followed by "*"
    int32_t newestTime = 0; // newest time stamp met so far; does not start at LastTime

    // Time stamps have whole seconds, so a fax can arrive in the second that LastTime names
    // after the pass that recorded it. These are the names met at that second; until the first
    // pass they are unknown, and nothing at that second counts as new.
    std::set<std::string> namesAtLastTime;
    bool namesAtLastTimeKnown = false;
};
