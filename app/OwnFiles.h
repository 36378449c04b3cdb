#pragma once
#include "platform/afx/CString.h"
#include "platform/FolderListing.h"

// The program's own settings file and the temporary files it is written through
// ("<name>.<number>.tmp"). They are no faxes where they lie in the watched folder, however the
// search pattern and the settings path spell that folder.
class COwnFiles {
public:
    COwnFiles(const CString& settingsPath, const CString& searchPattern);

    bool Holds(const FindData& entry) const;

private:
    CString m_settingsFolder;
    CString m_settingsName;
    CString m_watchedFolder;
};
