#include "StandIns.h"

#include <cstdio>
#include <cwchar>
#include <iterator>

static HostStandIns s_standIns;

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
