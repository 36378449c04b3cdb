#include <windows.h>

#include "bench/BenchFolder.h"

#include "bench/Stopwatch.h"

#include <cstdio>

namespace {

const ULONGLONG kSecondsFrom1601To1970 = 11644473600ull;

FILETIME FileTimeOf(int64_t unixSeconds)
{
    const ULONGLONG ticks = (kSecondsFrom1601To1970 + unixSeconds) * 10000000ull;
    return { static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32) };
}

} // namespace

CBenchFolder::CBenchFolder(std::string path, int64_t firstStamp)
    : m_path(std::move(path)), m_firstStamp(firstStamp)
{
    CreateDirectoryA(m_path.c_str(), nullptr);
}

CBenchFolder::~CBenchFolder() { RemoveWithContents(); }

bool CBenchFolder::GrowTo(int count)
{
    for (; m_count < count; ++m_count) {
        if (!AddFile(m_count))
            return false;
    }
    return true;
}

int64_t CBenchFolder::NewestStamp() const { return m_firstStamp + m_count - 1; }

// A name that is there already is only written over: under Wine, making a new name costs a look
// through the whole folder for one that differs only in case, which makes filling 100,000 entries
// take the better part of an hour, so tools/bench makes the names beforehand. Creation and
// modification time are both set, since a pass takes whichever is newer.
bool CBenchFolder::AddFile(int index)
{
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%s\\fax%06d.tif", m_path.c_str(), index);
    const HANDLE file =
        CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const FILETIME stamp = FileTimeOf(m_firstStamp + index);
    DWORD written = 0;
    const bool done =
        WriteFile(file, "II*", 4, &written, nullptr) && SetFileTime(file, &stamp, nullptr, &stamp);
    CloseHandle(file);
    return done;
}

// Subfolders are expected to be gone already: each is a CBenchFolder of its own.
void CBenchFolder::RemoveWithContents()
{
    WIN32_FIND_DATAA found;
    const HANDLE listing = FindFirstFileA((m_path + "\\*").c_str(), &found);
    if (listing != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((m_path + "\\" + found.cFileName).c_str());
        } while (FindNextFileA(listing, &found));
        FindClose(listing);
    }
    RemoveDirectoryA(m_path.c_str());
}

std::string FaxFolderPath(const std::string& root, int entries)
{
    return root + "\\Faxe-" + std::to_string(entries);
}

bool FillFolder(CBenchFolder& folder, int count)
{
    bool filled = false;
    const double ms = MillisecondsFor([&] { filled = folder.GrowTo(count); });
    if (!filled) {
        std::printf("could not write entry %d in %s\n", folder.Count(), folder.Path().c_str());
        return false;
    }
    std::printf("  %-12s %6d entries written in %5.1f s\n", folder.Name().c_str(), count, ms / 1000.0);
    return true;
}
