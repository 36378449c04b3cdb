#pragma once
#include "FolderListing.h"
#include "HandleOwner.h"
#include "platform/afx/CString.h"

#include <cstdint>
#include <string>

// The entry that a folder and a listed entry's name (as Windows opens it) name at this moment,
// held so that nobody can rename, delete or replace it, nor begin to write a held file, until
// this owner lets go: what is judged is what the shell is handed. A writer that holds the file
// open already may go on writing. Move-only.
class CHeldEntry {
public:
    CHeldEntry(const CString& dir, const FindData& met);

    // False where nothing is there, or it cannot be held.
    bool IsHeld() const { return m_handle.IsOpen(); }
    // What the held entry is now: its own name, its kind, and the time stamps and size of what
    // is held.
    const FindData& Entry() const { return m_now; }

    // The first bytes of the held file, as many as it has up to count; false where they cannot
    // be read.
    bool ReadStart(std::string& start, size_t count) const;

    // Whether a held folder holds an entry of that name.
    bool HoldsEntryNamed(const char* name) const;

    // Whether the entry's path still leads to what is held, as it was held: the same file or
    // folder (its volume and index), of the same size and write time. The shell opens by path,
    // and a writer outside Windows (on the server of a share) is bound by no hold, so this is
    // looked at last.
    bool IsStillAtItsPath() const;

    // Has the shell open the held entry, without waiting, by the "open" of the class given: a
    // type (".tif"), so that the shell goes by that type's command alone and by nothing that the
    // name or the content says, or the shell's class of folders; empty leaves the choice to the
    // shell. The path is handed over as it is, nothing in it expanded; a folder's with a closing
    // backslash, so that no file of that name can be opened instead. A failure is not reported:
    // the caller has nobody to tell.
    void ShellOpen(const CString& shellClass) const;

    // What tells an entry from any other, and from itself written anew.
    struct Identity {
        uint64_t volume;
        uint64_t index;
        uint64_t size;
        uint64_t writeTime; // as finely as the system keeps it
        bool operator==(const Identity& other) const
        {
            return volume == other.volume && index == other.index && size == other.size &&
                   writeTime == other.writeTime;
        }
    };

private:
    static void LetGo(intptr_t handle);
    typedef CHandleOwner<intptr_t, LetGo> CHeldHandle;

    CHeldHandle m_handle;
    FindData m_now{};
    Identity m_identity{};
    CString m_path;          // where the code page holds the name
    std::wstring m_widePath; // where it does not
};

// Whether a file is still open for writing somewhere: it cannot be opened for reading with
// sharing for readers and deleters only. A writer that holds it is not disturbed. One that opens
// it for writing in the very moment of the look would see a sharing violation, as with any
// reader that shares no writing: the look is one open and an immediate close, so that moment is
// as short as it can be.
bool IsBeingWritten(const CString& dir, const FindData& entry);
