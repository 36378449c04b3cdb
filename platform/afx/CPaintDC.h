#pragma once
#include "CWnd.h"

// Paints a window between its construction (begin painting) and its destruction (end).
class CPaintDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON icon);

    // Room for the system's PAINTSTRUCT, which only platform/win32 knows.
    typedef unsigned char PaintStorage[72];

private:
    alignas(void*) [[maybe_unused]] PaintStorage m_paint; // the host's stand-in needs none
    HWND m_hWnd;
    HDC m_hDC;
};
