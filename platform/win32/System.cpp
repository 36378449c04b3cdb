#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <ntsecapi.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "platform/System.h"
#include "platform/win32/FoundEntry.h"

#include <algorithm>

CommandLineArgs GetCommandLineArgs() { return { __argc, __argv }; }

int StrNICmp(const char* left, const char* right, size_t count) { return _strnicmp(left, right, count); }

void SleepMilliseconds(DWORD milliseconds) { Sleep(milliseconds); }

bool FlushToDisk(FILE* file) { return fflush(file) == 0 && _commit(_fileno(file)) == 0; }

static bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

static bool MoveInto(const char* source, const char* target)
{
    return MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

// The file's owner, group and access rights, as bytes to compare; empty where they cannot be read.
static std::string SecurityOf(const char* path)
{
    const SECURITY_INFORMATION parts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    GetFileSecurityA(path, parts, nullptr, 0, &size);
    std::string descriptor(size, '\0');
    if (size == 0 || !GetFileSecurityA(path, parts, &descriptor[0], size, &size))
        return std::string();
    return descriptor;
}

// A move leaves source's attributes and security in target's place: only where target has
// others, set by the user, is there anything for the replace to keep. The archive bit is set on
// every new file and says nothing.
static bool CarriesMoreThan(const char* target, const char* source)
{
    const DWORD compared = ~static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL);
    return (GetFileAttributesA(target) & compared) != (GetFileAttributesA(source) & compared) ||
           SecurityOf(target) != SecurityOf(source);
}

// The replace has to open target for deleting. Where another program holds target open without
// delete sharing, Wine's ReplaceFileA fails only after it has made an empty rfXXXX.tmp beside
// it, and leaves that behind; asking first leaves nothing.
static bool CanBeDeleted(const char* path)
{
    const HANDLE file = CreateFileA(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// Without flags, a replace that cannot carry target's access rights over fails, and the caller's
// write in place keeps them. Without a backup name, ERROR_UNABLE_TO_MOVE_REPLACEMENT leaves
// target deleted and ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 leaves it renamed to a name of the
// system's choosing, source keeping its own in both: target's place is free, and source is moved
// into it. After any other failure both keep their names.
static bool ReplaceKeepingWhatTargetCarries(const char* source, const char* target)
{
    if (!CanBeDeleted(target))
        return false;
    if (ReplaceFileA(target, source, nullptr, 0, nullptr, nullptr))
        return true;
    const DWORD error = GetLastError();
    return (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) &&
           MoveInto(source, target);
}

// The move is one step; the replace may not be (Wine's moves target away before it moves source
// in, so that for a moment there is no file at all), so it is used only where it keeps something.
bool ReplaceFileWith(const char* source, const char* target)
{
    if (Exists(target) && CarriesMoreThan(target, source))
        return ReplaceKeepingWhatTargetCarries(source, target);
    return MoveInto(source, target);
}

// CREATE_NEW fails wherever the name is taken, by a link too, so that nothing is followed; the
// C runtime's "wx" is not known to every msvcrt.
FILE* CreateNewFile(const char* path)
{
    const HANDLE file =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
    if (descriptor == -1) {
        CloseHandle(file);
        return nullptr;
    }
    FILE* opened = _fdopen(descriptor, "wb");
    if (!opened)
        _close(descriptor);
    return opened;
}

// RtlGenRandom is in ADVAPI32 on every Windows since XP.
uint64_t UnguessableNumber()
{
    uint64_t number = 0;
    RtlGenRandom(&number, sizeof number);
    return number;
}

std::vector<FileFound> FindFiles(const char* pattern)
{
    std::vector<FileFound> files;
    const char* lastSeparator = std::max(strrchr(pattern, '\\'), strrchr(pattern, '/'));
    const std::string folder(pattern, lastSeparator ? lastSeparator + 1 - pattern : 0);
    WIN32_FIND_DATAA found{};
    const HANDLE listing = FindFirstFileA(pattern, &found);
    if (listing == INVALID_HANDLE_VALUE)
        return files;
    do {
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            files.push_back({ folder + found.cFileName, SecondsSince1970Of(found.ftLastWriteTime) });
    } while (FindNextFileA(listing, &found));
    FindClose(listing);
    return files;
}
