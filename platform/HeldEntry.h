#pragma once
#include "FolderListing.h"
#include "HandleOwner.h"
#include "platform/afx/CString.h"

#include <cstdint>
#include <string>

// The entry that a folder and a listed entry's name (as Windows opens it) name at this moment,
// held so that nobody can rename, delete or replace it until this owner lets go: what is judged
// is what the shell is handed. Its writer, if any, may go on writing. Move-only.
class CHeldEntry {
public:
    CHeldEntry(const CString& dir, const FindData& met);

    // False where nothing is there, or it cannot be held.
    bool IsHeld() const { return m_handle.IsOpen(); }
    // What the held entry is now: its own name, its kind.
    const FindData& Entry() const { return m_now; }

    // The first bytes of the held file, as many as it has up to count; false where they cannot
    // be read.
    bool ReadStart(std::string& start, size_t count) const;

    // Has the shell open the held entry with its associated program ("open"), without waiting; a
    // folder with a closing backslash, so that no file of that name can be opened instead. A
    // failure is not reported: the caller has nobody to tell.
    void ShellOpen() const;

private:
    static void LetGo(intptr_t handle);
    typedef CHandleOwner<intptr_t, LetGo> CHeldHandle;

    CHeldHandle m_handle;
    FindData m_now{};
    CString m_path;          // where the code page holds the name
    std::wstring m_widePath; // where it does not
};

// Whether a file is still open for writing somewhere: it cannot be opened for reading with
// sharing for readers and deleters only. A writer that holds it is not disturbed. One that opens
// it for writing in the very moment of the look would see a sharing violation, as with any
// reader that shares no writing: the look is one open and an immediate close, so that moment is
// as short as it can be.
bool IsBeingWritten(const CString& dir, const FindData& entry);
