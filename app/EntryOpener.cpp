#include "EntryOpener.h"

#include "app/DangerousTypes.h"
#include "platform/HeldEntry.h"
#include "platform/Paths.h"
#include "platform/Shell.h"

#include <algorithm>

namespace {

// Each open starts a viewer with a window of its own: ten are about as many as a user goes
// through one after another, and as a taskbar shows side by side. A first start on an office's
// folder of thousands of faxes would otherwise start thousands of programs.
const int kMostOpensPerAnswer = 10;

const char* const kFolderClass = "Folder";

int64_t NewestTimeOf(const FindData& entry) { return std::max(entry.time_write, entry.time_create); }

// Still the entry that was met: its kind, its time stamps, a file's size. One written anew is
// offered anew.
bool IsAsMet(const FindData& now, const FindData& met)
{
    return IsFolder(now) == IsFolder(met) && NewestTimeOf(now) == NewestTimeOf(met) &&
           (IsFolder(now) || now.size == met.size);
}

// The class the shell is to open an entry by; false where it must not be opened. A file goes by
// the type that was judged, and one of a type that nothing opens is not handed over, as the
// shell would look for a program in it. A folder goes by the shell's class of folders where that
// has an open; Wine's has none, and opens folders in its file manager by other means.
bool ShellClassOf(const FindData& entry, CString& shellClass)
{
    if (IsFolder(entry)) {
        shellClass = HasOpen(kFolderClass) ? kFolderClass : "";
        return true;
    }
    shellClass = TypeOf(entry);
    return HasOpen(shellClass);
}

CString FolderToShow(const CString& searchPattern)
{
    const CString folder = FolderOfArgument(searchPattern);
    return folder.IsEmpty() ? CString(".\\") : folder;
}

} // namespace

CEntryOpener::CEntryOpener(const CString& dir, const CString& searchPattern, CTypeVerdicts& verdicts)
    : m_dir(dir), m_folder(FolderToShow(searchPattern)), m_verdicts(verdicts)
{
}

// The entry is held from its look to its hand-over, so that nobody on this machine can change it
// in between; what is held is compared with what the name leads to last, for those elsewhere.
bool CEntryOpener::OpenIfStillSafe(const FindData& met)
{
    if (m_folderOpened)
        return true;
    const CHeldEntry now(m_dir, met);
    if (!now.IsHeld())
        return false;
    CString shellClass;
    if (!IsAsMet(now.Entry(), met) || IsDangerousToOpen(now.Entry(), m_verdicts) || StartsAsProgram(now) ||
        IsShellObject(now) || !ShellClassOf(now.Entry(), shellClass) || !now.IsStillAtItsPath())
        return true;
    if (m_opened == kMostOpensPerAnswer) {
        ShowTheRest();
        return true;
    }
    ++m_opened;
    now.ShellOpen(shellClass);
    return true;
}

void CEntryOpener::ShowTheRest()
{
    if (m_folderOpened)
        return;
    ShellOpenFolder(m_folder, HasOpen(kFolderClass) ? kFolderClass : "");
    m_folderOpened = true;
}
