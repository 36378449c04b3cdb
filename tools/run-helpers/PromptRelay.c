/* Brings the dialogs of one program to a terminal, for tools/run where no desktop shows them.
   PromptRelay.exe PROGRAM waits until a dialog of the process running PROGRAM is shown and
   writes, in UTF-8, one line each:
       title <the dialog's caption>
       text <a static text>
       choice <button id> <the button's text>
       default <the default button's id>
       end
   then reads a line with the id of the button to press and presses it as a click would: the
   dialog gets the button's WM_COMMAND. Once the dialog is gone it waits for the next one. It ends
   when its input ends. */
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

enum { kLookEveryMs = 100 };

struct Search {
    const wchar_t* program;
    HWND found;
};

static int IsOfProgram(HWND window, const wchar_t* program)
{
    wchar_t image[MAX_PATH];
    DWORD length = MAX_PATH;
    DWORD processId = 0;
    HANDLE process;
    int same = 0;
    GetWindowThreadProcessId(window, &processId);
    process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return 0;
    if (QueryFullProcessImageNameW(process, 0, image, &length))
        same = CompareStringOrdinal(image, -1, program, -1, TRUE) == CSTR_EQUAL;
    CloseHandle(process);
    return same;
}

static int HasClass(HWND window, const wchar_t* name)
{
    wchar_t found[32];
    return GetClassNameW(window, found, 32) && CompareStringOrdinal(found, -1, name, -1, TRUE) == CSTR_EQUAL;
}

static BOOL CALLBACK LookAtWindow(HWND window, LPARAM context)
{
    struct Search* search = (struct Search*)context;
    if (IsWindowVisible(window) && HasClass(window, L"#32770") && IsOfProgram(window, search->program)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

static HWND WaitForDialog(const wchar_t* program)
{
    struct Search search = { program, NULL };
    for (;;) {
        EnumWindows(LookAtWindow, (LPARAM)&search);
        if (search.found)
            return search.found;
        Sleep(kLookEveryMs);
    }
}

static void WriteLine(const char* kind, int id, HWND window)
{
    wchar_t text[1024];
    char utf8[4 * 1024];
    GetWindowTextW(window, text, 1024);
    if (!WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL))
        utf8[0] = '\0';
    if (id >= 0)
        printf("%s %d %s\n", kind, id, utf8);
    else
        printf("%s %s\n", kind, utf8);
}

static void DescribeDialog(HWND dialog)
{
    HWND child;
    LRESULT defaultId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    WriteLine("title", -1, dialog);
    for (child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (HasClass(child, L"Static"))
            WriteLine("text", -1, child);
        else if (HasClass(child, L"Button"))
            WriteLine("choice", GetDlgCtrlID(child), child);
    }
    if (HIWORD(defaultId) == DC_HASDEFID)
        printf("default %d\n", LOWORD(defaultId));
    printf("end\n");
    fflush(stdout);
}

static int Press(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    if (!button || !HasClass(button, L"Button"))
        return 0;
    return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
}

static void WaitUntilGone(HWND dialog)
{
    while (IsWindow(dialog) && IsWindowVisible(dialog))
        Sleep(kLookEveryMs);
}

int wmain(int count, wchar_t** arguments)
{
    char answer[32];
    if (count != 2)
        return 1;
    _setmode(_fileno(stdout), _O_BINARY);
    for (;;) {
        HWND dialog = WaitForDialog(arguments[1]);
        DescribeDialog(dialog);
        do {
            if (!fgets(answer, sizeof answer, stdin))
                return 0;
        } while (!Press(dialog, atoi(answer)));
        WaitUntilGone(dialog);
    }
}
