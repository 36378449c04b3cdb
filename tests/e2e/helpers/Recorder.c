/* Stands in for the program associated with a file type: appends the command line it was
   started with, one line each, to the .log file beside itself. Run as a dropped program under
   another name, its log shows that it ran. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    char log[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, log, MAX_PATH - 4);
    char* dot = strrchr(log, '.');
    (void)instance, (void)previous, (void)commandLine, (void)show;
    if (length == 0)
        return 1;
    strcpy(dot ? dot : log + length, ".log");
    FILE* file = fopen(log, "ab");
    if (!file)
        return 1;
    fprintf(file, "%s\n", GetCommandLineA());
    fclose(file);
    return 0;
}
