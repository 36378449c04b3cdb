#pragma once
#include "FolderChanges.h"
#include "HandleOwner.h"
#include "WinTypes.h"

#include <cstdint>

// A process's turn to watch with one settings file. On one machine only one Velkaron at a time
// watches with a settings file, however its path is spelled, and the newest start takes over:
// the one watching ends after its pass, once its record is written. Move-only; the turn ends
// with the process. One that claims nothing (default) never sees a newer start.
class CSettingsClaim {
public:
    enum WaitResult { Changed, TimedOut, Failed, Newer };

    CSettingsClaim() = default;

    // Announces this process as the newest start for the settings file at path and waits until
    // the one that watches with it, if any, has yielded. Claims nothing where the file's folder
    // cannot be told.
    static CSettingsClaim Take(const char* settingsPath);

    // Whether a still newer start came while this one waited: this one must not watch.
    bool IsSuperseded() const { return m_bSuperseded; }

    // Waits at most that long for a newer start, and, where changes is open, for the folder to
    // change: Newer, at once, where a newer start has come.
    WaitResult Wait(CFolderChanges& changes, DWORD milliseconds) const;

private:
    WaitResult WaitForChangeOrNewer(CFolderChanges& changes, DWORD milliseconds) const;
    static WaitResult WaitForChangeAlone(CFolderChanges& changes, DWORD milliseconds);
    static void End(intptr_t handle);
    typedef CHandleOwner<intptr_t, End> CClaimHandle;

    CClaimHandle m_turn;   // held while this process watches
    CClaimHandle m_starts; // counts the starts, so that the newest can be told
    CClaimHandle m_newer;  // set by each start, to wake the one watching
    long m_ticket = 0;     // this start's number
    bool m_bSuperseded = false;
};
