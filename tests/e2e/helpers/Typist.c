/* The window a user is typing in: a window of its own, titled "Schreibfenster", that appends
   every character it is sent to Typist.log beside itself, so that a test can tell where the keys
   it typed went. Ends when its window is closed. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

static char g_log[MAX_PATH];

static void Append(WPARAM character)
{
    FILE* file = fopen(g_log, "ab");
    if (!file)
        return;
    fputc((int)(character & 0xFF), file);
    fclose(file);
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR:
        Append(wParam);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    WNDCLASSA windowClass = { 0 };
    MSG message;
    DWORD length = GetModuleFileNameA(NULL, g_log, MAX_PATH - 11);
    char* slash = strrchr(g_log, '\\');
    (void)previous, (void)commandLine, (void)show;
    if (length == 0 || !slash)
        return 1;
    strcpy(slash + 1, "Typist.log");
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "Typist";
    if (!RegisterClassA(&windowClass))
        return 1;
    if (!CreateWindowExA(0, "Typist", "Schreibfenster", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768,
                         NULL, NULL, instance, NULL))
        return 1;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
