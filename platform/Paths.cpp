#include "Paths.h"

// "D:fax.tif" is fax.tif in drive D's current folder. A letter is a single byte in every code
// page, so the colon after it is the second character.
static bool StartsWithDrive(const char* text)
{
    const bool letter = (text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z');
    return letter && text[1] == ':';
}

// Forward slashes count only where there is no backslash, so that an argument with a backslash
// keeps the folder it always had. CString searches by characters: the trail byte of a double-byte
// character is never taken for a separator.
CString FolderOfArgument(const CString& argument)
{
    const int backslash = argument.ReverseFind('\\');
    if (backslash >= 0)
        return argument.Left(backslash + 1);
    const int slash = argument.ReverseFind('/');
    if (slash >= 0)
        return argument.Left(slash + 1);
    return argument.Left(StartsWithDrive(argument) ? 2 : 0);
}
