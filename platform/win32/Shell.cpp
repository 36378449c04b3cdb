#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include "platform/Shell.h"

void ShellOpen(const char* path)
{
    ShellExecuteA(nullptr, "open", path, "", nullptr, SW_SHOW);
}

bool IsDangerousToSystem(const char* path)
{
    const char* extension = PathFindExtensionA(path);
    if (!*extension)
        return false;
    wchar_t wide[MAX_PATH]{};
    if (!MultiByteToWideChar(CP_ACP, 0, extension, -1, wide, MAX_PATH))
        return false;
    return AssocIsDangerous(wide) != FALSE;
}
