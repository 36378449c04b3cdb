/* The program that tools/run's Wine prefix opens faxes and folders with: appends a line to
   opened.log beside itself, in UTF-8, for tools/run to print:
       <time> opened <the path it was given>[ (<the entry's own name>)]
   the own name where the path is a short name, as Velkaron hands over a name that the code page
   cannot hold; then the line
       show <the path as Linux names it>
   */
#include <windows.h>
#include <shellapi.h>

#include <stdio.h>
#include <string.h>
#include <wchar.h>

/* Appends one whole line to opened.log beside this program. Openers started together write at
   the same moments: the C runtime's append seeks to the end and then writes, so two of them could
   write to the same place and one line would be lost. A handle that shares nothing lets one opener
   at a time write. */
static int AppendLine(const char* line)
{
    wchar_t log[MAX_PATH];
    DWORD length = GetModuleFileNameW(NULL, log, MAX_PATH);
    wchar_t* slash = wcsrchr(log, L'\\');
    DWORD size = (DWORD)strlen(line);
    DWORD written = 0;
    HANDLE file;
    BOOL whole;
    if (length == 0 || length >= MAX_PATH || !slash || slash + 11 >= log + MAX_PATH)
        return 0;
    wcscpy(slash + 1, L"opened.log");
    while ((file = CreateFileW(log, FILE_APPEND_DATA, 0, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL)) ==
           INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_SHARING_VIOLATION)
            return 0;
        Sleep(1);
    }
    whole = SetFilePointer(file, 0, NULL, FILE_END) != INVALID_SET_FILE_POINTER &&
            WriteFile(file, line, size, &written, NULL) && written == size;
    CloseHandle(file);
    return whole;
}

static int AppendToLog(const char* what, const wchar_t* text, const wchar_t* after)
{
    char utf8[4 * 2 * MAX_PATH];
    char entry[4 * 2 * MAX_PATH + 32];
    wchar_t line[2 * MAX_PATH + 8];
    SYSTEMTIME now;
    int length;
    if (_snwprintf(line, sizeof line / sizeof line[0], L"%ls%ls", text, after) < 0)
        return 0;
    if (!WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, sizeof utf8, NULL, NULL))
        return 0;
    GetLocalTime(&now);
    length = snprintf(entry, sizeof entry, "%02u:%02u:%02u %s %s\n", now.wHour, now.wMinute, now.wSecond,
                      what, utf8);
    return length > 0 && length < (int)sizeof entry && AppendLine(entry);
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

typedef char*(__cdecl* UnixFileNameOf)(const wchar_t*);

/* "show <the path as Linux names it>", for tools/run to hand to the desktop's viewer from outside
   Wine, where it can find out whether the desktop has one and keep the viewer's messages to itself.
   Wine's own kernel32 resolves short names too. */
static int AppendUnixPath(const wchar_t* path)
{
    UnixFileNameOf unixFileNameOf =
        (UnixFileNameOf)(void*)GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    char* unixPath = unixFileNameOf ? unixFileNameOf(path) : NULL;
    static char entry[32768];
    int length;
    if (!unixPath)
        return 0;
    length = snprintf(entry, sizeof entry, "show %s\n", unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return length > 0 && length < (int)sizeof entry && AppendLine(entry);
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
    int done;
    (void)instance, (void)previous, (void)commandLine, (void)show;
    if (!arguments || count != 2 || wcslen(arguments[1]) >= MAX_PATH)
        return 1;
    MendClosingBackslash(arguments[1]);
    OwnNameOf(arguments[1], ownName, sizeof ownName / sizeof ownName[0]);
    done = AppendToLog("opened", arguments[1], ownName) && AppendUnixPath(arguments[1]);
    LocalFree(arguments);
    return done ? 0 : 2;
}
