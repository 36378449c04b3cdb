#include "StandIns.h"

#include "platform/CodePage.h"
#include "platform/System.h"

#include <glob.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>

static HostStandIns s_standIns;
static std::vector<const char*> s_argumentPointers;

HostStandIns& StandIns() { return s_standIns; }

void ResetStandIns() { s_standIns = HostStandIns(); }

FindData MakeEntry(const char* name, int64_t timeWrite, int64_t timeCreate, unsigned attrib)
{
    FindData entry{};
    entry.attrib = attrib;
    entry.time_write = timeWrite;
    entry.time_create = timeCreate;
    entry.time_access = timeWrite;
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    return entry;
}

FindData MakeUnicodeEntry(const char* name, const wchar_t* ownName, int64_t timeWrite, int64_t timeCreate,
                          unsigned attrib)
{
    FindData entry = MakeEntry(name, timeWrite, timeCreate, attrib);
    std::wcsncpy(entry.ownName, ownName, std::size(entry.ownName) - 1);
    return entry;
}

// A code page of ASCII alone: enough to show what cannot be held.
std::string AnsiOf(const wchar_t* text)
{
    std::string ansi;
    for (; *text; ++text)
        ansi += *text < 0x80 ? static_cast<char>(*text) : '?';
    return ansi;
}

bool IsLeadByte(unsigned char byte)
{
    return s_standIns.shiftJisCodePage && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

CommandLineArgs GetCommandLineArgs()
{
    s_argumentPointers.clear();
    for (const std::string& argument : s_standIns.arguments)
        s_argumentPointers.push_back(argument.c_str());
    return { static_cast<int>(s_argumentPointers.size()), s_argumentPointers.data() };
}

int StrNICmp(const char* left, const char* right, size_t count)
{
    return strncasecmp(left, right, count);
}

void SleepMilliseconds(DWORD milliseconds)
{
    s_standIns.sleeps.push_back(milliseconds);
    s_standIns.ticks += milliseconds;
}

bool FlushToDisk(FILE* file)
{
    return !s_standIns.flushFails && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

bool ReplaceFileWith(const char* source, const char* target)
{
    s_standIns.replacedWith.push_back(source);
    switch (s_standIns.replace) {
    case HostStandIns::Replace::FailsKeepingTarget:
        return false;
    case HostStandIns::Replace::FailsRemovingTarget:
        std::remove(target);
        return false;
    case HostStandIns::Replace::Renames:
        break;
    }
    return std::rename(source, target) == 0;
}

DWORD CurrentProcessId() { return static_cast<DWORD>(getpid()); }

std::vector<FileFound> FindFiles(const char* pattern)
{
    std::vector<FileFound> files;
    glob_t found{};
    if (glob(pattern, 0, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            struct stat status{};
            if (stat(found.gl_pathv[i], &status) == 0 && S_ISREG(status.st_mode))
                files.push_back({ found.gl_pathv[i], static_cast<int64_t>(status.st_mtime) });
        }
    }
    globfree(&found);
    return files;
}
