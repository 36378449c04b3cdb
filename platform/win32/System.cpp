#include <windows.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>

#include "platform/System.h"

CommandLineArgs GetCommandLineArgs() { return { __argc, __argv }; }

int StrNICmp(const char* left, const char* right, size_t count)
{
    return _strnicmp(left, right, count);
}

void SleepMilliseconds(DWORD milliseconds) { Sleep(milliseconds); }

bool FlushToDisk(FILE* file) { return fflush(file) == 0 && _commit(_fileno(file)) == 0; }

bool ReplaceFileWith(const char* source, const char* target)
{
    return MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

DWORD CurrentProcessId() { return GetCurrentProcessId(); }
