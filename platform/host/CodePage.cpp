#include "StandIns.h"

#include "platform/CodePage.h"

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
    return StandIns().shiftJisCodePage && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}
