#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include "platform/Shell.h"
#include "platform/CodePage.h"
#include "platform/win32/FoundEntry.h"
#include "platform/win32/Handle.h"
#include "platform/win32/Wide.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

typedef BOOL(WINAPI* AssocIsDangerousFunction)(const wchar_t* type);
typedef HRESULT(WINAPI* AssocQueryStringFunction)(ASSOCF flags, ASSOCSTR what, const wchar_t* type,
                                                  const wchar_t* verb, wchar_t* found, DWORD* length);

// Where an entry lies, as Windows opens it: an 8-bit path where the code page holds the entry's
// name, else (wide not empty) a wide one.
struct EntryPath {
    CString narrow;
    std::wstring wide;
};

// The short name opens the entry as well as its own; only a name with '?' does not.
bool PathOf(const CString& dir, const FindData& entry, EntryPath& path)
{
    if (!entry.ownName[0] || !std::strchr(entry.name, '?')) {
        path.narrow = dir + std::string(entry.name, LengthAsOpened(entry.name)).c_str();
        return true;
    }
    wchar_t wideDir[MAX_PATH];
    if (!WideOf(dir, wideDir))
        return false;
    path.wide = std::wstring(wideDir) + std::wstring(entry.ownName, LengthAsOpened(entry.ownName));
    return true;
}

CHandle OpenExisting(const EntryPath& path, DWORD share, DWORD flags)
{
    if (path.wide.empty())
        return CHandle(CreateFileA(path.narrow, GENERIC_READ, share, nullptr, OPEN_EXISTING, flags, nullptr));
    return CHandle(CreateFileW(path.wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, flags, nullptr));
}

// Somebody holds the entry open in a way that excludes readers: a writer at work on it.
bool IsSharingFailure(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

// Held without delete sharing, an entry cannot be renamed, deleted or replaced; others may still
// read and write it, and create and change what is in a folder.
const DWORD kHeldSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The path has opened, so it has no wildcards: the listing finds the one entry it names, under
// that entry's own name even where the path spells it by its short name.
bool LookUp(const EntryPath& path, FindData& entry)
{
    wchar_t converted[MAX_PATH];
    if (path.wide.empty() && !WideOf(path.narrow, converted))
        return false;
    WIN32_FIND_DATAW found{};
    const HANDLE listing = FindFirstFileW(path.wide.empty() ? converted : path.wide.c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE)
        return false;
    FindClose(listing);
    FillEntry(found, entry);
    return true;
}

// AssocIsDangerous came with Windows XP SP2, AssocQueryStringW with Windows 2000: linked to them,
// the program would not start on an older Windows. Looked up once; shlwapi stays loaded for the
// process's life.
template <typename Function> Function FindInShlwapi(const char* name)
{
    const HMODULE shlwapi = LoadLibraryA("shlwapi.dll");
    const FARPROC found = shlwapi ? GetProcAddress(shlwapi, name) : nullptr;
    // GetProcAddress gives every function one type; the cast to the function's own goes through
    // void (*)(), which the compiler accepts as standing for any function type.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

// One of what "open" of a type runs, in the code page; false where the system cannot say. An
// unknown type is not taken for the class of unknown types, whose "open" asks what to open with.
bool QueryOpen(const CString& type, ASSOCSTR what, CString& answer)
{
    static const AssocQueryStringFunction assocQueryString =
        FindInShlwapi<AssocQueryStringFunction>("AssocQueryStringW");
    wchar_t wideType[MAX_PATH];
    wchar_t found[4096];
    DWORD length = sizeof found / sizeof found[0];
    if (!assocQueryString || !WideOf(type, wideType) ||
        assocQueryString(ASSOCF_INIT_IGNOREUNKNOWN | ASSOCF_NOTRUNCATE, what, wideType, L"open", found,
                         &length) != S_OK)
        return false;
    answer = AnsiOf(found).c_str();
    return true;
}

} // namespace

CHeldEntry::CHeldEntry(const CString& dir, const FindData& met)
{
    EntryPath path;
    if (!PathOf(dir, met, path))
        return;
    CHandle held = OpenExisting(path, kHeldSharing, FILE_FLAG_BACKUP_SEMANTICS);
    if (!held.IsOpen() || !LookUp(path, m_now))
        return;
    m_bHeld = true;
    m_handle = reinterpret_cast<intptr_t>(held.Release());
    m_path = path.narrow;
    m_widePath = std::move(path.wide);
    if (IsFolder(m_now)) {
        if (m_widePath.empty())
            m_path = m_path + "\\";
        else
            m_widePath += L'\\';
    }
}

CHeldEntry::CHeldEntry(CHeldEntry&& other) noexcept
    : m_bHeld(other.m_bHeld), m_handle(other.m_handle), m_now(other.m_now), m_path(std::move(other.m_path)),
      m_widePath(std::move(other.m_widePath))
{
    other.m_bHeld = false;
    other.m_handle = 0;
}

CHeldEntry::~CHeldEntry()
{
    if (m_handle)
        CloseHandle(HandleOf(m_handle));
}

bool CHeldEntry::ReadStart(std::string& start, size_t count) const
{
    char bytes[16];
    DWORD read = 0;
    if (!m_bHeld || count > sizeof bytes ||
        !ReadFile(HandleOf(m_handle), bytes, static_cast<DWORD>(count), &read, nullptr))
        return false;
    start.assign(bytes, read);
    return true;
}

void CHeldEntry::ShellOpen() const
{
    if (!m_bHeld)
        return;
    if (m_widePath.empty())
        ShellExecuteA(nullptr, "open", m_path, "", nullptr, SW_SHOW);
    else
        ShellExecuteW(nullptr, L"open", m_widePath.c_str(), L"", nullptr, SW_SHOW);
}

bool IsBeingWritten(const CString& dir, const FindData& entry)
{
    EntryPath path;
    if (!PathOf(dir, entry, path))
        return false;
    const CHandle probe = OpenExisting(path, FILE_SHARE_READ | FILE_SHARE_DELETE, 0);
    return !probe.IsOpen() && IsSharingFailure(GetLastError());
}

bool IsDangerousToSystem(const CString& type)
{
    static const AssocIsDangerousFunction assocIsDangerous =
        FindInShlwapi<AssocIsDangerousFunction>("AssocIsDangerous");
    wchar_t wideType[MAX_PATH];
    return assocIsDangerous && !type.IsEmpty() && WideOf(type, wideType) && assocIsDangerous(wideType) != FALSE;
}

bool LookUpOpenCommand(const CString& type, OpenCommand& command)
{
    if (type.IsEmpty() || !QueryOpen(type, ASSOCSTR_COMMAND, command.line))
        return false;
    if (!QueryOpen(type, ASSOCSTR_EXECUTABLE, command.program))
        command.program = CString();
    return true;
}
