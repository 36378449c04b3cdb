#include <windows.h>
#include <shellapi.h>

#include "platform/win32/OpenByShell.h"
#include "platform/win32/Wide.h"

void OpenByShell(const std::wstring& path, const CString& shellClass)
{
    const std::wstring wideClass = WideStringOf(shellClass);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.lpParameters = L"";
    info.nShow = SW_SHOW;
    if (!wideClass.empty()) {
        info.fMask |= SEE_MASK_CLASSNAME;
        info.lpClass = wideClass.c_str();
    }
    ShellExecuteExW(&info);
}
