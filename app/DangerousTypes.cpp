#include "DangerousTypes.h"

#include "platform/Shell.h"
#include "platform/System.h"

#include <algorithm>
#include <cstring>

namespace {

// Types that run code, install or mount something, fetch content or change the system when the
// shell opens them, in one sorted table. They come from:
// - what Windows rates high-risk for downloads and mail attachments, and what mail programs block;
// - installer and package types (.msi .msix .appx .appinstaller .ppkg .vsix .vsto), disk images
//   (.iso .img .vhd), Office add-ins (.xla .xlam .xll .ppam), Access files, Excel's web and
//   database queries and SYLK files, which fetch or run what they name (.iqy .dqy .oqy .rqy .slk);
// - what runs code or changes the system after one click of consent: Office files with macros
//   (.docm .dotm .xlsm .xltm .xlsb .pptm .potm .ppsm .sldm), OneNote files (.one), data
//   connections (.odc .udl), remote sessions (.ica .wcx), certificate stores (.p7b .p7c .pfx
//   .p12 .sst .spc), which install what they carry;
// - shell scripts (.sh .bash .ksh .csh);
// - what interpreters register when they are installed: Python (.py .pyw .pyc .pyo .pyz .pyzw),
//   Perl (.pl), Ruby (.rb .rbw), PHP (.php), Tcl (.tcl), Lua (.lua .wlua), Java (.jar .jnlp),
//   AutoHotkey (.ahk), AutoIt (.au3 .a3x), KiXtart (.kix).
// The system is asked too, but it does not know every type everywhere (Wine knows none), so this
// table stands on its own. It is packed by hand, as is the next one.
// clang-format off
const char* const kDangerousTypes[] = {
    ".a3x", ".accda", ".accdb", ".accde", ".accdr", ".ade", ".adp", ".ahk", ".app", ".appcontent-ms",
    ".appinstaller", ".application", ".appref-ms", ".appx", ".appxbundle", ".asp", ".aspx", ".asx", ".au3",
    ".bas", ".bash", ".bat", ".bgi", ".cab", ".cdxml", ".cer", ".chm", ".cmd", ".cnt", ".com", ".cpl", ".crt",
    ".csh", ".der", ".deskthemepack", ".diagcab", ".docm", ".dotm", ".dqy", ".exe", ".fxp", ".gadget", ".grp",
    ".hlp", ".hpj", ".hta", ".htc", ".ica", ".img", ".inf", ".ins", ".iqy", ".iso", ".isp", ".its", ".jar",
    ".jnlp", ".js", ".jse", ".kix", ".ksh", ".library-ms", ".lnk", ".lua", ".mad", ".maf", ".mag", ".mam",
    ".maq", ".mar", ".mas", ".mat", ".mau", ".mav", ".maw", ".mcf", ".mda", ".mdb", ".mde", ".mdt", ".mdw",
    ".mdz", ".mht", ".mhtml", ".msc", ".msh", ".msh1", ".msh1xml", ".msh2", ".msh2xml", ".mshxml", ".msi",
    ".msix", ".msixbundle", ".msp", ".mst", ".msu", ".ocx", ".odc", ".one", ".ops", ".oqy", ".osd", ".p12",
    ".p7b", ".p7c", ".pcd", ".pfx", ".php", ".pif", ".pl", ".plg", ".potm", ".ppa", ".ppam", ".ppkg", ".ppsm",
    ".pptm", ".prf", ".prg", ".printerexport", ".ps1", ".ps1xml", ".ps2", ".ps2xml", ".psc1", ".psc2",
    ".psd1", ".psdm1", ".psm1", ".pssc", ".pst", ".py", ".pyc", ".pyo", ".pyw", ".pyz", ".pyzw", ".rb",
    ".rbw", ".rdp", ".reg", ".rqy", ".scf", ".scr", ".sct", ".search-ms", ".searchconnector-ms",
    ".settingcontent-ms", ".sh", ".shb", ".shs", ".sldm", ".slk", ".spc", ".sst", ".sys", ".tcl", ".theme",
    ".themepack", ".tmp", ".udl", ".url", ".vb", ".vbe", ".vbp", ".vbs", ".vhd", ".vhdx", ".vsix",
    ".vsmacros", ".vss", ".vst", ".vsto", ".vsw", ".wcx", ".webpnp", ".website", ".wlua", ".ws", ".wsb",
    ".wsc", ".wsf", ".wsh", ".xbap", ".xla", ".xlam", ".xll", ".xlsb", ".xlsm", ".xltm", ".xnk",
};
// clang-format on

// Programs that run the file they are given as code: script hosts, shells, interpreters, and the
// system's installers and registrars. Each is named without its version, so python3.11 and
// tclsh86t are python and tclsh. The viewers that faxes open with are not here: Windows' own
// photo viewer and Fax and Scan open .tif through rundll32 and a viewer DLL, the PDF readers and
// browsers through their own programs.
// clang-format off
const char* const kScriptHosts[] = {
    "autohotkey", "autohotkeya", "autohotkeyu", "autoit", "bash", "cmd", "cmstp", "command", "control",
    "cscript", "hh", "infdefaultinstall", "java", "javaw", "javaws", "jp2launcher", "kix", "lua", "luajit",
    "mmc", "msbuild", "msdt", "mshta", "msiexec", "node", "perl", "php", "php-cgi", "php-win",
    "powershell", "powershell_ise", "presentationhost", "pwsh", "py", "python", "pythonw", "pyw",
    "regedit", "regedt", "regsvr", "ruby", "rubyw", "sh", "tclsh", "wish", "wlua", "wperl", "wscript",
    "wsl",
};
// clang-format on

bool EqualsNoCase(const char* text, const char* other, size_t length)
{
    return std::strlen(text) == length && StrNICmp(text, other, length) == 0;
}

bool IsOnDangerousList(const CString& type)
{
    for (const char* dangerous : kDangerousTypes) {
        if (EqualsNoCase(type, dangerous, std::strlen(dangerous)))
            return true;
    }
    return false;
}

// The first word of a command line, without its quotes.
CString FirstWordOf(const char* line)
{
    while (*line == ' ' || *line == '\t')
        ++line;
    const bool quoted = *line == '"';
    const char* start = quoted ? line + 1 : line;
    const char* end = std::strpbrk(start, quoted ? "\"" : " \t");
    return std::string(start, end ? static_cast<size_t>(end - start) : std::strlen(start)).c_str();
}

// "%1" as the program: the shell runs the file itself, as it does for .exe ("%1" %*).
bool RunsTheFileItself(const CString& program)
{
    return EqualsNoCase(program, "%1", 2) || EqualsNoCase(program, "%L", 2) || EqualsNoCase(program, "%0", 2);
}

// The program's file name without folder and extension, as the table names it: exactly, or
// followed by its version.
bool IsScriptHost(const CString& program)
{
    const char* path = program;
    const char* name = path + std::max(program.ReverseFind('\\'), program.ReverseFind('/')) + 1;
    const char* dot = std::strrchr(name, '.');
    const size_t length = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
    for (const char* host : kScriptHosts) {
        const size_t hostLength = std::strlen(host);
        if (length >= hostLength && StrNICmp(name, host, hostLength) == 0 &&
            (length == hostLength || (name[hostLength] >= '0' && name[hostLength] <= '9')))
            return true;
    }
    return false;
}

// What is installed can make a harmless-looking type a program. Where the system cannot say what
// opens a type, the table above decides alone.
bool OpensAsProgram(const CString& type)
{
    OpenCommand command;
    if (!LookUpOpenCommand(type, command))
        return false;
    const CString firstWord = FirstWordOf(command.line);
    return RunsTheFileItself(firstWord) || RunsTheFileItself(command.program) || IsScriptHost(firstWord) ||
           IsScriptHost(command.program);
}

bool IsDangerousType(const CString& type)
{
    return type.IsEmpty() || IsOnDangerousList(type) || IsDangerousToSystem(type) || OpensAsProgram(type);
}

// Windows goes by a type whatever its case.
std::string KeyOfType(const CString& type)
{
    std::string key(type);
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// The names by which the shell and the system see an entry's type: its own, and where the code
// page cannot hold that, the one of the name it is handed by.
bool HasOwnAndHandedTypes(const FindData& entry) { return entry.ownName[0] != 0; }

// A folder named "name.{class id}" is the shell object of that class (the control panel, a
// program's own view), which the shell opens in place of the folder; the id need not be a real
// one to be taken for that.
bool EndsInClassId(const CString& type)
{
    const char* text = type;
    return type.GetLength() >= 3 && text[1] == '{' && text[type.GetLength() - 1] == '}';
}

} // namespace

// The shell goes by the type of the name it is handed, which is the short name where the code
// page cannot hold the entry's own name (Rechnung.exe with a last character beyond the code page
// is handed as RECHNU~1.EXE), and the system by the own name: each must pass. A type with a
// character beyond ASCII is judged by no table, and the code page may hold it only as '?'.
bool IsDangerousToOpen(const FindData& entry, CTypeVerdicts& verdicts)
{
    if (IsFolder(entry))
        return EndsInClassId(TypeOf(entry));
    return !HasAsciiTypes(entry) || verdicts.IsDangerous(TypeOf(entry)) ||
           (HasOwnAndHandedTypes(entry) && verdicts.IsDangerous(TypeOf(entry.name)));
}

bool CTypeVerdicts::IsDangerous(const CString& type)
{
    const auto [verdict, isNew] = m_dangerous.emplace(KeyOfType(type), false);
    if (isNew)
        verdict->second = IsDangerousType(type);
    return verdict->second;
}

bool CTypeVerdicts::WouldAsk(const FindData& entry) const
{
    if (IsFolder(entry) || !HasAsciiTypes(entry))
        return false;
    return !m_dangerous.count(KeyOfType(TypeOf(entry))) ||
           (HasOwnAndHandedTypes(entry) && !m_dangerous.count(KeyOfType(TypeOf(entry.name))));
}

// Every Windows and DOS program begins with the two bytes of its header's signature, "MZ" (DOS's
// loader also took "ZM"): the loader refuses a file without them, so two bytes tell, and a shell
// that runs a program of an unknown type (Wine's does) cannot be led to run one. Scripts have no
// such mark; they are caught by their types.
bool StartsAsProgram(const CHeldEntry& held)
{
    if (IsFolder(held.Entry()))
        return false;
    std::string start;
    if (!held.ReadStart(start, 2))
        return true; // what cannot be read cannot be judged
    return start == "MZ" || start == "ZM";
}

// A folder with a desktop.ini is shown as whatever that file says (a class of the shell, a
// program's view), not as a folder of faxes.
bool IsShellObject(const CHeldEntry& held) { return held.HoldsEntryNamed("desktop.ini"); }
