/* Holds a file open the way another program would, so that tests can see what Velkaron does
   beside it: HoldOpen.exe PATH MODE prints "held" once it holds the file and lets go when a line
   arrives on its standard input or that input is closed. It ends with 0 after letting go, 1 for
   a wrong command line, 2 (after printing "failed" and the error code) where the file cannot be
   opened so. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

struct HoldMode {
    const char* name;
    DWORD access;
    DWORD share;
    DWORD disposition;
};

static const struct HoldMode kModes[] = {
    /* A reader that lets others read and write, but not delete or rename the file, as programs
       on a share and virus scanners often do. */
    { "nodelete", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING },
    /* A writer that lets others only read, as a fax server that writes a fax in place. */
    { "writing", GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS },
    /* A reader that shares nothing, as a virus scanner or a backup program may. */
    { "exclusive", GENERIC_READ, 0, OPEN_EXISTING },
};

static const struct HoldMode* FindMode(const char* name)
{
    size_t i;
    for (i = 0; i < sizeof kModes / sizeof kModes[0]; ++i)
        if (strcmp(kModes[i].name, name) == 0)
            return &kModes[i];
    return NULL;
}

int main(int argc, char** argv)
{
    const struct HoldMode* mode = argc == 3 ? FindMode(argv[2]) : NULL;
    HANDLE file;
    char line[16];
    if (!mode) {
        fprintf(stderr, "usage: HoldOpen PATH nodelete|writing|exclusive\n");
        return 1;
    }
    file =
        CreateFileA(argv[1], mode->access, mode->share, NULL, mode->disposition, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        printf("failed %lu\n", GetLastError());
        return 2;
    }
    printf("held\n");
    fflush(stdout);
    fgets(line, sizeof line, stdin);
    CloseHandle(file);
    return 0;
}
