#pragma once
#include "app/DangerousTypes.h"
#include "platform/afx/CString.h"
#include "platform/FolderListing.h"

// Has the shell open the entries that one "Anzeigen" shows, in the order they come, each as it is
// right before its open; past a bound, the watched folder once in their place, where the rest
// can be seen.
class CEntryOpener {
public:
    // The verdicts on types are the pass's.
    CEntryOpener(const CString& dir, const CString& searchPattern, CTypeVerdicts& verdicts);

    // Opens an entry by the name it was met by, if it is still what was met and is safe to open.
    // False where it cannot be held: gone for the moment, or held by another process that shares
    // nothing (a virus scanner, a backup), so that it was not shown.
    bool OpenIfStillSafe(const FindData& met);
    // Opens the watched folder where it is not yet open: the answer also stands for entries that
    // later passes deal with, and they can be seen there.
    void ShowTheRest();
    bool ShowedTheFolder() const { return m_folderOpened; }

private:
    CString m_dir;
    CString m_folder; // the folder the entries lie in
    CTypeVerdicts& m_verdicts;
    int m_opened = 0;
    bool m_folderOpened = false;
};
