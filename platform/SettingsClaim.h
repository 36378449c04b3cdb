#pragma once
#include "FolderChanges.h"
#include "HandleOwner.h"
#include "WinTypes.h"
#include "afx/CString.h"

#include <cstdint>

// A process's turn to watch one folder in the user's session. Only one Velkaron at a time watches
// a folder there, however its path is spelled, so that no fax is offered twice; the newest start
// on it takes over: the one watching ends after its pass, once its record is written. Other
// folders, other sessions and other users are not touched. Move-only; the turn ends with the
// process. One that claims nothing (default) never sees a newer start.
class CSettingsClaim {
public:
    enum WaitResult { Changed, TimedOut, Failed, Newer };

    CSettingsClaim() = default;

    // The name of the turn on a folder ("" is the working folder): in the session's namespace,
    // the user's own, and one for every spelling of the folder's path.
    static CString KeyFor(const char* folder);

    // Announces this process as the newest start for key and waits until the one that watches
    // with it, if any, has yielded; never without end. Claims nothing where the turn cannot be
    // made the user's own.
    static CSettingsClaim Take(const char* key);

    // Whether this claim was taken for key.
    bool IsFor(const char* key) const;

    // Whether a still newer start came while this one waited: this one must not watch.
    bool IsSuperseded() const { return m_bSuperseded; }

    // Waits at most that long for a newer start, and, where changes is open, for the folder to
    // change: Newer, at once, where a newer start has come.
    WaitResult Wait(CFolderChanges& changes, DWORD milliseconds);

private:
    static CString UserId();
    WaitResult WaitForChangeOrNewer(CFolderChanges& changes, DWORD milliseconds);
    static WaitResult WaitForChangeAlone(CFolderChanges& changes, DWORD milliseconds);
    static void End(intptr_t handle);
    static void EndTurn(intptr_t handle);
    typedef CHandleOwner<intptr_t, End> CClaimHandle;
    typedef CHandleOwner<intptr_t, EndTurn> CTurnHandle;

    CString m_key;
    CTurnHandle m_turn;    // owned while this process watches, unless it stopped waiting for it
    CClaimHandle m_starts; // counts the starts, so that the newest can be told
    CClaimHandle m_newer;  // set by each start, to wake the one watching
    long m_ticket = 0;     // this start's number
    bool m_bHoldsTurn = false;
    bool m_bSuperseded = false;
};
