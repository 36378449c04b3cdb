#pragma once
#include "app/EntriesDealtWith.h"
#include "app/EntriesBeingWritten.h"
#include "platform/CString.h"
#include "platform/FolderChanges.h"
#include "platform/SettingsClaim.h"
#include "settings/WatchSettings.h"

#include <cstdint>

// Everything the watch loop works on; set up once at start-up and kept for the process's life.
struct WatchState {
    WatchSettings settings;
    CString settingsPath;
    CString searchPattern; // Dir followed by "*"
    int32_t newestTime = 0; // newest time stamp met so far; does not start at LastTime

    CEntriesDealtWith dealtWith;
    CEntriesBeingWritten beingWritten;
    CFolderChanges folderChanges; // brings the next pass forward when the folder changes
    int unsettledWaits = 0;       // waits in a row whose changes never paused
    CSettingsClaim claim;         // this process's turn to watch with the settings file
};
