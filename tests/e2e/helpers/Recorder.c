/* Stands in for the program associated with a file type: appends the command line it was
   started with, one line each, to the .log file beside itself, in the ANSI code page as an 8-bit
   program sees it, and to the .utf8.log file as the system gave it, in UTF-8. Run as a dropped
   program under another name, its log shows that it ran. Each line begins with the moment the
   process was made, 16 hex digits: recorders started one after another may come to write in
   another order on a busy machine, and the tests read the order of the launches. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

/* Appends one whole line to log. Recorders started together write at the same moments: the C
   runtime's append seeks to the end and then writes, so two of them could write to the same place
   and one line would be lost. A handle that shares nothing lets one recorder at a time write. */
static int Append(const char* log, const FILETIME* made, const char* line)
{
    static char text[4 * 32768 + 32];
    int length =
        snprintf(text, sizeof text, "%08lx%08lx %s\n", made->dwHighDateTime, made->dwLowDateTime, line);
    DWORD written = 0;
    HANDLE file;
    BOOL whole;
    if (length < 0 || length >= (int)sizeof text)
        return 0;
    while ((file = CreateFileA(log, FILE_APPEND_DATA, 0, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL)) ==
           INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_SHARING_VIOLATION)
            return 0;
        Sleep(1);
    }
    whole = SetFilePointer(file, 0, NULL, FILE_END) != INVALID_SET_FILE_POINTER &&
            WriteFile(file, text, (DWORD)length, &written, NULL) && written == (DWORD)length;
    CloseHandle(file);
    return whole;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    char log[MAX_PATH];
    char wide[4 * 32768];
    DWORD length = GetModuleFileNameA(NULL, log, MAX_PATH - 9);
    char* dot = strrchr(log, '.');
    char* end = dot ? dot : log + length;
    FILETIME made, exited, kernel, user;
    (void)instance, (void)previous, (void)commandLine, (void)show;
    if (length == 0 || !GetProcessTimes(GetCurrentProcess(), &made, &exited, &kernel, &user))
        return 1;
    strcpy(end, ".log");
    if (!Append(log, &made, GetCommandLineA()))
        return 1;
    strcpy(end, ".utf8.log");
    if (!WideCharToMultiByte(CP_UTF8, 0, GetCommandLineW(), -1, wide, sizeof wide, NULL, NULL))
        return 1;
    return Append(log, &made, wide) ? 0 : 1;
}
