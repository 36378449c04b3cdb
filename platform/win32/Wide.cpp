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

std::wstring WideStringOf(const char* text)
{
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size <= 1)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], size);
    wide.resize(static_cast<size_t>(size) - 1);
    return wide;
}
