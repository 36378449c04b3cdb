#include "DangerousTypes.h"

#include "platform/Shell.h"
#include "platform/System.h"

#include <cstring>

namespace {

// Types that run code, install or mount something, or change the system when the shell opens
// them: those Windows rates high-risk for downloads and mail attachments, installer and package
// types, disk images, Office add-ins and Access files, shell scripts. The system is asked too,
// but it does not know every type everywhere (Wine knows none), so this list stands on its own.
const char* const kDangerousTypes[] = {
    ".accda", ".accdb", ".accde", ".accdr", ".ade", ".adp", ".app", ".appcontent-ms",
    ".appinstaller", ".application", ".appref-ms", ".appx", ".appxbundle", ".asp", ".aspx",
    ".asx", ".bas", ".bash", ".bat", ".bgi", ".cab", ".cdxml", ".cer", ".chm", ".cmd", ".cnt",
    ".com", ".cpl", ".crt", ".csh", ".der", ".deskthemepack", ".diagcab", ".exe", ".fxp",
    ".gadget", ".grp", ".hlp", ".hpj", ".hta", ".htc", ".img", ".inf", ".ins", ".iso", ".isp",
    ".its", ".jar", ".jnlp", ".js", ".jse", ".ksh", ".library-ms", ".lnk", ".mad", ".maf",
    ".mag", ".mam", ".maq", ".mar", ".mas", ".mat", ".mau", ".mav", ".maw", ".mcf", ".mda",
    ".mdb", ".mde", ".mdt", ".mdw", ".mdz", ".mht", ".mhtml", ".msc", ".msh", ".msh1",
    ".msh1xml", ".msh2", ".msh2xml", ".mshxml", ".msi", ".msix", ".msixbundle", ".msp", ".mst",
    ".msu", ".ocx", ".ops", ".osd", ".pcd", ".pif", ".pl", ".plg", ".ppa", ".ppam", ".prf",
    ".prg", ".printerexport", ".ps1", ".ps1xml", ".ps2", ".ps2xml", ".psc1", ".psc2", ".psd1",
    ".psdm1", ".psm1", ".pssc", ".pst", ".py", ".pyc", ".pyo", ".pyw", ".pyz", ".pyzw", ".rdp",
    ".reg", ".scf", ".scr", ".sct", ".search-ms", ".searchconnector-ms", ".settingcontent-ms",
    ".sh", ".shb", ".shs", ".sys", ".theme", ".themepack", ".tmp", ".url", ".vb", ".vbe", ".vbp",
    ".vbs", ".vhd", ".vhdx", ".vsmacros", ".vss", ".vst", ".vsw", ".webpnp", ".website", ".ws",
    ".wsb", ".wsc", ".wsf", ".wsh", ".xbap", ".xla", ".xlam", ".xll", ".xnk",
};

bool IsOnDangerousList(const CString& type)
{
    for (const char* dangerous : kDangerousTypes) {
        if (type.GetLength() == static_cast<int>(std::strlen(dangerous)) &&
            StrNICmp(type, dangerous, std::strlen(dangerous)) == 0)
            return true;
    }
    return false;
}

} // namespace

bool IsDangerousToOpen(const FindData& entry)
{
    if (IsFolder(entry))
        return false;
    const CString type = TypeOf(entry);
    return type.IsEmpty() || IsOnDangerousList(type) || IsDangerousToSystem(entry);
}
