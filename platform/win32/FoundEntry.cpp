#include "FoundEntry.h"

#include "platform/CodePage.h"
#include "platform/win32/Wide.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

const int64_t kTicksPerSecond = 10000000;            // file times count 100 ns
const int64_t kTicksBefore1970 = 116444736000000000; // from 1601-01-01, where file times begin

bool IsHeldAs(const wchar_t* name, char (&ansi)[sizeof FindData::name])
{
    return IsHeldAsAnsi(name, ansi, sizeof ansi);
}

// As much of the text as fits, never half of a double-byte character: in a double-byte code page
// a name can take more bytes than the entry has room for.
void CopyCut(const std::string& text, char (&to)[sizeof FindData::name])
{
    size_t length = 0;
    while (length < text.size()) {
        const size_t step = IsLeadByte(static_cast<unsigned char>(text[length])) ? 2 : 1;
        if (length + step >= sizeof to)
            break;
        length += step;
    }
    std::memcpy(to, text.data(), length);
    to[length] = '\0';
}

void FillShortName(const WIN32_FIND_DATAW& found, FindData& entry)
{
    char shortName[sizeof FindData::name];
    entry.shortName[0] = '\0';
    if (found.cAlternateFileName[0] && IsHeldAs(found.cAlternateFileName, shortName) &&
        std::strlen(shortName) < sizeof entry.shortName)
        std::memcpy(entry.shortName, shortName, std::strlen(shortName) + 1);
}

// Names the code page holds are given as they are, and nothing beside them, so that they behave
// as they always have. Any other name is given as its short name, which the code page holds, or
// with '?' where there is none; the name itself is kept beside it, for opening the entry by.
void FillName(const WIN32_FIND_DATAW& found, FindData& entry)
{
    FillShortName(found, entry);
    entry.ownName[0] = L'\0';
    if (IsHeldAs(found.cFileName, entry.name))
        return;
    if (!found.cAlternateFileName[0] || !IsHeldAs(found.cAlternateFileName, entry.name))
        CopyCut(AnsiOf(found.cFileName), entry.name);
    static_assert(sizeof entry.ownName == sizeof found.cFileName, "room for every name");
    std::memcpy(entry.ownName, found.cFileName, sizeof entry.ownName);
}

} // namespace

int64_t SecondsSince1970Of(const FILETIME& time)
{
    ULARGE_INTEGER ticks{};
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = time.dwHighDateTime;
    const int64_t since1970 = static_cast<int64_t>(ticks.QuadPart) - kTicksBefore1970;
    const int64_t seconds = since1970 / kTicksPerSecond;
    return since1970 % kTicksPerSecond < 0 ? seconds - 1 : seconds;
}

void FillEntry(const WIN32_FIND_DATAW& found, FindData& entry)
{
    entry.attrib = found.dwFileAttributes;
    entry.time_create = SecondsSince1970Of(found.ftCreationTime);
    entry.time_access = SecondsSince1970Of(found.ftLastAccessTime);
    entry.time_write = SecondsSince1970Of(found.ftLastWriteTime);
    entry.size = found.nFileSizeLow;
    FillName(found, entry);
}
