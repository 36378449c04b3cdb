/* Stands in for the program associated with a file type: appends the command line it was
   started with, one line each, to the .log file beside itself, in the ANSI code page as an 8-bit
   program sees it, and to the .utf8.log file as the system gave it, in UTF-8. Run as a dropped
   program under another name, its log shows that it ran. Each line begins with the moment the
   process was made, 16 hex digits: recorders started one after another may come to write in
   another order on a busy machine, and the tests read the order of the launches. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

static int Append(const char* log, const FILETIME* made, const char* line)
{
    FILE* file = fopen(log, "ab");
    if (!file)
        return 0;
    fprintf(file, "%08lx%08lx %s\n", made->dwHighDateTime, made->dwLowDateTime, line);
    fclose(file);
    return 1;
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
