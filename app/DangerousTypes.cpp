#include "DangerousTypes.h"

#include "platform/Shell.h"
#include "platform/System.h"

#include <cstring>

namespace {

const unsigned kSubdirectory = 0x10; // a folder opens in the file manager, whatever its name

// Types that run code when the shell opens them. The system is asked too, but it does not know
// every type everywhere, so this list stands on its own.
const char* const kExecutableTypes[] = {
    ".ade", ".adp", ".app", ".application", ".appref-ms", ".bas", ".bat", ".chm", ".cmd", ".com",
    ".cpl", ".crt", ".diagcab", ".exe", ".gadget", ".hlp", ".hta", ".inf", ".ins", ".isp", ".jar",
    ".jnlp", ".js", ".jse", ".ksh", ".library-ms", ".lnk", ".mda", ".mdb", ".mde", ".msc", ".msh",
    ".msh1", ".msh2", ".mshxml", ".msh1xml", ".msh2xml", ".msi", ".msp", ".mst", ".msu", ".ocx",
    ".pif", ".pl", ".plg", ".ps1", ".ps1xml", ".ps2", ".ps2xml", ".psc1", ".psc2", ".psd1",
    ".psm1", ".py", ".pyc", ".pyo", ".pyw", ".pyz", ".pyzw", ".reg", ".scf", ".scr", ".sct",
    ".search-ms", ".settingcontent-ms", ".shb", ".shs", ".sys", ".theme", ".url", ".vb", ".vbe",
    ".vbp", ".vbs", ".vhd", ".vhdx", ".website", ".ws", ".wsb", ".wsc", ".wsf", ".wsh", ".xbap",
    ".xll", ".xnk",
};

// Windows drops trailing dots and blanks from a path before opening it, so "a.exe. " is a.exe.
size_t LengthAsOpened(const char* name)
{
    size_t length = std::strlen(name);
    while (length > 0 && (name[length - 1] == '.' || name[length - 1] == ' '))
        --length;
    return length;
}

bool HasExecutableType(const char* name)
{
    const size_t length = LengthAsOpened(name);
    for (const char* type : kExecutableTypes) {
        const size_t typeLength = std::strlen(type);
        if (typeLength < length && StrNICmp(name + length - typeLength, type, typeLength) == 0)
            return true;
    }
    return false;
}

} // namespace

bool IsDangerousToOpen(const FindData& entry, const char* path)
{
    if (entry.attrib & kSubdirectory)
        return false;
    return HasExecutableType(entry.name) || IsDangerousToSystem(path);
}
