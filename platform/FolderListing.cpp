#include "FolderListing.h"

#include "CodePage.h"

#include <cctype>
#include <cstring>
#include <type_traits>

namespace {

template <typename Char> bool HasAsciiType(const Char* name)
{
    const size_t length = LengthAsOpened(name);
    size_t typeStart = length;
    while (typeStart > 0 && name[typeStart - 1] != Char('.'))
        --typeStart;
    for (size_t at = typeStart > 1 ? typeStart : length; at < length; ++at) {
        if (static_cast<std::make_unsigned_t<Char>>(name[at]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

std::string KeyOf(const FindData& entry)
{
    std::string key = entry.name;
    if (entry.ownName[0]) {
        // Each character as its code, so that names that differ only where the code page gives
        // '?' stay apart.
        key += '\0';
        for (const wchar_t* c = entry.ownName; *c; ++c)
            key += std::to_string(static_cast<unsigned long>(*c)) + ',';
    }
    return key;
}

bool ListsBefore(const FindData& first, const FindData& second)
{
    for (size_t at = 0;; ++at) {
        const unsigned char a =
            static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(first.name[at])));
        const unsigned char b =
            static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(second.name[at])));
        if (a != b || a == 0)
            return a < b;
    }
}

CString TypeOf(const char* name)
{
    const CString asOpened = std::string(name, LengthAsOpened(name)).c_str();
    const int dot = asOpened.ReverseFind('.');
    return dot > 0 ? CString(static_cast<const char*>(asOpened) + dot) : CString();
}

CString TypeOf(const FindData& entry)
{
    return entry.ownName[0] ? TypeOf(AnsiOf(entry.ownName).c_str()) : TypeOf(entry.name);
}

bool HasAsciiTypes(const FindData& entry) { return HasAsciiType(entry.name) && HasAsciiType(entry.ownName); }
