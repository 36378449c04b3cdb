#pragma once
#include "HandleOwner.h"
#include "platform/afx/CString.h"

#include <cstdint>
#include <string>

// One entry of a folder listing, much as the C runtime's listing fills it in: signed 64-bit time
// stamps in seconds since 1970-01-01 00:00 UTC, the name without its folder.
struct FindData {
    unsigned attrib;
    int64_t time_create;
    int64_t time_access;
    int64_t time_write;
    uint32_t size;
    // The entry's name in the ANSI code page. Where the code page cannot hold it, the entry's
    // short name, which opens it too, or where it has none, the name with '?' for what the code
    // page cannot hold (no name holds a '?').
    char name[260];
    // The entry's own name where `name` is not it, else empty. Only platform/ reads it: the entry
    // is judged by it, and opened by it where `name` holds a '?'.
    wchar_t ownName[260];
    // The entry's 8.3 short name where it has one the code page holds, else empty: the folder's
    // notification may name the entry by it.
    char shortName[14];
};

inline bool IsFolder(const FindData& entry) { return (entry.attrib & 0x10) != 0; }

// Whether the entry's own name begins with a dot; a short name never does.
inline bool HasDotName(const FindData& entry) { return entry.name[0] == '.' || entry.ownName[0] == L'.'; }

// How much of a name Windows opens: it drops trailing dots and blanks from every path, so
// "a.tif. " is the entry a.tif.
template <typename Char> size_t LengthAsOpened(const Char* name)
{
    size_t length = std::char_traits<Char>::length(name);
    while (length > 0 && (name[length - 1] == Char('.') || name[length - 1] == Char(' ')))
        --length;
    return length;
}

// Tells the entries of one folder apart, also those whose names the code page cannot hold.
std::string KeyOf(const FindData& entry);

// Whether a listing of their folder gives `first` before `second`: NTFS, and Wine, list a folder
// by name, its letters upper-cased.
bool ListsBefore(const FindData& first, const FindData& second);

// The type (the extension with its dot) of a name as Windows opens it: once trailing dots and
// blanks are dropped, which Windows does with every path; empty when it has none.
CString TypeOf(const char* name);

// The type of the entry's own name. Characters the code page cannot hold are '?'.
CString TypeOf(const FindData& entry);

// Whether the types of every name the entry is seen by are of ASCII characters alone, as the
// types of documents are: only then does the type judged say what the shell takes it for.
bool HasAsciiTypes(const FindData& entry);

// Owns a running listing and ends it on destruction; move-only, so it is ended exactly once.
class CFindHandle {
public:
    CFindHandle() = default;
    explicit CFindHandle(intptr_t handle) : m_handle(handle) {}

    bool IsOpen() const { return m_handle.IsOpen(); }
    // Fills in the next entry; false when there is none left.
    bool FindNext(FindData& entry);
    void Close() { m_handle.Close(); }

private:
    static void End(intptr_t handle);

    CHandleOwner<intptr_t, End> m_handle;
};

// Starts listing the entries that match a pattern with wildcards and fills in the first one.
// The handle is not open when nothing matches or the listing cannot be started.
CFindHandle FindFirstEntry(const char* pattern, FindData& entry);
