/* The program that tools/run's Wine prefix opens faxes with: appends the time and the path it was
   given, in UTF-8, to opened.log beside itself, for tools/run to print; where tools/run found a
   desktop (VELKARON_RUN_DESKTOP=1), it then hands the path to winebrowser, which passes it on to
   the desktop's own viewer (xdg-open). */
#include <windows.h>
#include <shellapi.h>

#include <stdio.h>
#include <string.h>
#include <wchar.h>

static int AppendToLog(const wchar_t* path)
{
    wchar_t log[MAX_PATH];
    char utf8[4 * MAX_PATH];
    SYSTEMTIME now;
    FILE* file;
    DWORD length = GetModuleFileNameW(NULL, log, MAX_PATH);
    wchar_t* slash = wcsrchr(log, L'\\');
    if (length == 0 || length >= MAX_PATH || !slash || slash + 11 >= log + MAX_PATH)
        return 0;
    wcscpy(slash + 1, L"opened.log");
    if (!WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8, sizeof utf8, NULL, NULL))
        return 0;
    file = _wfopen(log, L"ab");
    if (!file)
        return 0;
    GetLocalTime(&now);
    fprintf(file, "%02u:%02u:%02u %s\n", now.wHour, now.wMinute, now.wSecond, utf8);
    return fclose(file) == 0;
}

static int DesktopIsThere(void)
{
    char value[2];
    return GetEnvironmentVariableA("VELKARON_RUN_DESKTOP", value, sizeof value) == 1 && value[0] == '1';
}

static int HandToDesktop(const wchar_t* path)
{
    wchar_t command[MAX_PATH + 32];
    STARTUPINFOW startup;
    PROCESS_INFORMATION process;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    if (_snwprintf(command, MAX_PATH + 32, L"winebrowser.exe \"%ls\"", path) < 0)
        return 0;
    command[MAX_PATH + 31] = L'\0';
    if (!CreateProcessW(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    int done;
    (void)instance, (void)previous, (void)commandLine, (void)show;
    if (!arguments || count != 2 || wcslen(arguments[1]) >= MAX_PATH)
        return 1;
    done = AppendToLog(arguments[1]) && (!DesktopIsThere() || HandToDesktop(arguments[1]));
    LocalFree(arguments);
    return done ? 0 : 2;
}
