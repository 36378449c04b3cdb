#pragma once
#include "app/EntryKnowledge.h"
#include "platform/afx/CString.h"
#include "platform/FolderChanges.h"
#include "platform/SettingsClaim.h"
#include "settings/WatchSettings.h"

#include <climits>
#include <cstdint>

// Everything the watch loop works on; set up once at start-up and kept for the process's life.
struct WatchState {
    WatchSettings settings;
    CString settingsPath;
    CString searchPattern; // the watched folder followed by "*"
    // Where only the UTF-8 reading of Dir names a folder, the path that reaches it, else empty:
    // the pass lists and opens from there, and the settings file keeps Dir as it was read.
    CString folderOfUtf8Dir;
    bool watchedDirFound = true; // false while Dir names no folder in either reading
    int64_t newestTime = 0;      // newest time stamp met so far; does not start at LastTime
    // Folder mode: the first pass that lists the folder writes the settings file, also where it
    // finds nothing new, so that a start without argument finds the folder.
    bool mustRecord = false;
    // What the settings file says LastTime is, never above LastTime: it lags LastTime in the
    // clock's own second.
    int64_t timeInFile = INT64_MAX;

    CEntryKnowledge known;         // what the pass knows of entries beyond their time stamps
    CFolderChanges folderChanges;  // brings the next pass forward when the folder changes
    int unsettledWaits = 0;        // waits in a row whose changes never paused
    bool quietBeforePass = false;  // the last wait ended with a quiet second after a change
    bool askingPutOff = false;     // the last pass waited for a second look before it asked
    bool workLeftOver = false;     // the last pass left new entries to the next
    bool listingBrokenOff = false; // ... and broke its listing off for a change
    // While passes work through what one left over: the stamps that its answer covers, from the
    // oldest it left over, and the notification of its pass, whose names came before its listing.
    int64_t answeredFrom = INT64_MAX;
    int64_t answeredUpTo = INT64_MIN;
    uint32_t answeredIn = 0;
    // The tick the last pass of this process began at, if any: a clock set back since may have
    // stamped what came in between.
    bool passedBefore = false;
    DWORD lastPassTick = 0;
    int64_t clockAtPassEnd = 0; // this machine's clock as the last pass ended
    // Where that was behind the clock as the pass began, the LastTime below all it can have
    // stamped since; else INT64_MAX.
    int64_t lastTimeForASetBackInPass = INT64_MAX;
    CSettingsClaim claim; // this process's turn to watch the folder
};
