#include <windows.h>
#include <shlwapi.h>

#include "platform/Shell.h"
#include "platform/CodePage.h"
#include "platform/win32/OpenByShell.h"
#include "platform/win32/Wide.h"

namespace {

typedef BOOL(WINAPI* AssocIsDangerousFunction)(const wchar_t* type);
typedef HRESULT(WINAPI* AssocQueryStringFunction)(ASSOCF flags, ASSOCSTR what, const wchar_t* type,
                                                  const wchar_t* verb, wchar_t* found, DWORD* length);

// AssocIsDangerous came with Windows XP SP2, AssocQueryStringW with Windows 2000: linked to them,
// the program would not start on an older Windows. Looked up once; shlwapi stays loaded for the
// process's life.
template <typename Function> Function FindInShlwapi(const char* name)
{
    const HMODULE shlwapi = LoadLibraryA("shlwapi.dll");
    const FARPROC found = shlwapi ? GetProcAddress(shlwapi, name) : nullptr;
    // GetProcAddress gives every function one type; the cast to the function's own goes through
    // void (*)(), which the compiler accepts as standing for any function type.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

// One of what "open" of a type runs, in the code page; false where the system cannot say. An
// unknown type is not taken for the class of unknown types, whose "open" asks what to open with.
bool QueryOpen(const CString& type, ASSOCSTR what, CString& answer)
{
    static const AssocQueryStringFunction assocQueryString =
        FindInShlwapi<AssocQueryStringFunction>("AssocQueryStringW");
    wchar_t wideType[MAX_PATH];
    wchar_t found[4096];
    DWORD length = sizeof found / sizeof found[0];
    if (!assocQueryString || !WideOf(type, wideType) ||
        assocQueryString(ASSOCF_INIT_IGNOREUNKNOWN | ASSOCF_NOTRUNCATE, what, wideType, L"open", found,
                         &length) != S_OK)
        return false;
    answer = AnsiOf(found).c_str();
    return true;
}

} // namespace

bool IsDangerousToSystem(const CString& type)
{
    static const AssocIsDangerousFunction assocIsDangerous =
        FindInShlwapi<AssocIsDangerousFunction>("AssocIsDangerous");
    wchar_t wideType[MAX_PATH];
    return assocIsDangerous && !type.IsEmpty() && WideOf(type, wideType) &&
           assocIsDangerous(wideType) != FALSE;
}

// What "open" of a class runs where it has no command: a handler the system calls (Windows 7) or
// a store app (Windows 10). Named by their numbers, as the headers name them only for those
// Windows.
const ASSOCSTR kDelegateExecute = static_cast<ASSOCSTR>(18);
const ASSOCSTR kAppId = static_cast<ASSOCSTR>(21);

bool HasOpen(const CString& shellClass)
{
    static const bool canAsk = FindInShlwapi<AssocQueryStringFunction>("AssocQueryStringW") != nullptr;
    CString found;
    return !canAsk || QueryOpen(shellClass, ASSOCSTR_COMMAND, found) ||
           QueryOpen(shellClass, kDelegateExecute, found) || QueryOpen(shellClass, kAppId, found);
}

bool LookUpOpenCommand(const CString& type, OpenCommand& command)
{
    if (type.IsEmpty() || !QueryOpen(type, ASSOCSTR_COMMAND, command.line))
        return false;
    if (!QueryOpen(type, ASSOCSTR_EXECUTABLE, command.program))
        command.program = CString();
    return true;
}

void ShellOpenFolder(const CString& folder, const CString& shellClass)
{
    OpenByShell(WideStringOf(folder), shellClass);
}
