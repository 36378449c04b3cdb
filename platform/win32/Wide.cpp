#include "Wide.h"

#include <cwchar>

bool WideOf(const char* text, wchar_t (&wide)[MAX_PATH])
{
    return MultiByteToWideChar(CP_ACP, 0, text, -1, wide, MAX_PATH) != 0;
}

bool IsHeldAsAnsi(const wchar_t* text, char* ansi, int size)
{
    BOOL usedDefault = FALSE;
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, ansi, size, "?", &usedDefault) == 0 ||
        usedDefault)
        return false;
    wchar_t back[MAX_PATH];
    return MultiByteToWideChar(CP_ACP, 0, ansi, -1, back, MAX_PATH) != 0 && std::wcscmp(back, text) == 0;
}
