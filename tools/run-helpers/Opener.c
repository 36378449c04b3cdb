/* The program that tools/run's Wine prefix opens faxes and folders with: appends a line to
   opened.log beside itself, in UTF-8, for tools/run to print:
       <time> opened <the path it was given>[ (<the entry's own name>)]
   the own name where the path is a short name, as Velkaron hands over a name that the code page
   cannot hold. Where tools/run found a desktop (VELKARON_RUN_DESKTOP=1), it then hands the path
   to winebrowser, which passes it on to the desktop's own viewer (xdg-open), and where that
   cannot be started, appends
       <time> cannot show <path>: ...
   */
#include <windows.h>
#include <shellapi.h>

#include <stdio.h>
#include <string.h>
#include <wchar.h>

enum { kLongestHandOverMs = 30000 };

static FILE* OpenLog(void)
{
    wchar_t log[MAX_PATH];
    DWORD length = GetModuleFileNameW(NULL, log, MAX_PATH);
    wchar_t* slash = wcsrchr(log, L'\\');
    if (length == 0 || length >= MAX_PATH || !slash || slash + 11 >= log + MAX_PATH)
        return NULL;
    wcscpy(slash + 1, L"opened.log");
    return _wfopen(log, L"ab");
}

static int AppendToLog(const char* what, const wchar_t* text, const wchar_t* after)
{
    char utf8[4 * 2 * MAX_PATH];
    wchar_t line[2 * MAX_PATH + 8];
    SYSTEMTIME now;
    FILE* file;
    if (_snwprintf(line, sizeof line / sizeof line[0], L"%ls%ls", text, after) < 0)
        return 0;
    if (!WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, sizeof utf8, NULL, NULL))
        return 0;
    file = OpenLog();
    if (!file)
        return 0;
    GetLocalTime(&now);
    fprintf(file, "%02u:%02u:%02u %s %s\n", now.wHour, now.wMinute, now.wSecond, what, utf8);
    return fclose(file) == 0;
}

/* The last name of a path, its closing backslashes dropped in place. */
static const wchar_t* LastName(wchar_t* path)
{
    size_t length = wcslen(path);
    wchar_t* slash;
    while (length > 0 && path[length - 1] == L'\\')
        path[--length] = L'\0';
    slash = wcsrchr(path, L'\\');
    return slash ? slash + 1 : path;
}

/* " (<own name>)" where the path's last name is a short one that stands for another, else "". */
static void OwnNameOf(const wchar_t* path, wchar_t* suffix, size_t size)
{
    wchar_t given[MAX_PATH];
    wchar_t own[MAX_PATH];
    const wchar_t* ownName;
    DWORD length = GetLongPathNameW(path, own, MAX_PATH);
    suffix[0] = L'\0';
    if (length == 0 || length >= MAX_PATH)
        return;
    wcscpy(given, path);
    ownName = LastName(own);
    if (_wcsicmp(LastName(given), ownName) != 0)
        _snwprintf(suffix, size, L" (%ls)", ownName);
    suffix[size - 1] = L'\0';
}

static int DesktopIsThere(void)
{
    char value[2];
    return GetEnvironmentVariableA("VELKARON_RUN_DESKTOP", value, sizeof value) == 1 && value[0] == '1';
}

/* winebrowser ends with 0 once it has started a viewer, and with another code where it found
   none; its own message is hidden by WINEDEBUG=-all. */
static const wchar_t* HandToDesktop(const wchar_t* path)
{
    wchar_t command[MAX_PATH + 32];
    STARTUPINFOW startup;
    PROCESS_INFORMATION process;
    DWORD code = 1;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    if (_snwprintf(command, MAX_PATH + 32, L"winebrowser.exe \"%ls\"", path) < 0)
        return L": the path is too long";
    command[MAX_PATH + 31] = L'\0';
    if (!CreateProcessW(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return L": Wine's winebrowser could not be started";
    CloseHandle(process.hThread);
    if (WaitForSingleObject(process.hProcess, kLongestHandOverMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process.hProcess, &code))
        code = 1;
    CloseHandle(process.hProcess);
    return code == 0 ? NULL : L": no viewer of the desktop could be started (is xdg-open installed?)";
}

/* A folder comes with its closing backslash, and "%1" in the registered command puts that
   backslash before the closing quote, which the command line's rules then take for a quote that
   belongs to the name. */
static void MendClosingBackslash(wchar_t* path)
{
    size_t length = wcslen(path);
    if (length > 0 && path[length - 1] == L'"')
        path[length - 1] = L'\\';
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    wchar_t ownName[MAX_PATH + 4];
    const wchar_t* failure = NULL;
    int done;
    (void)instance, (void)previous, (void)commandLine, (void)show;
    if (!arguments || count != 2 || wcslen(arguments[1]) >= MAX_PATH)
        return 1;
    MendClosingBackslash(arguments[1]);
    OwnNameOf(arguments[1], ownName, sizeof ownName / sizeof ownName[0]);
    done = AppendToLog("opened", arguments[1], ownName);
    if (DesktopIsThere())
        failure = HandToDesktop(arguments[1]);
    if (failure) {
        AppendToLog("cannot show", arguments[1], failure);
        done = 0;
    }
    LocalFree(arguments);
    return done ? 0 : 2;
}
