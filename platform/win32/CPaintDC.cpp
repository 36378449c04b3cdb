#include <windows.h>

#include "platform/afx/CPaintDC.h"

static_assert(sizeof(PAINTSTRUCT) <= sizeof(CPaintDC::PaintStorage), "room for PAINTSTRUCT");

CPaintDC::CPaintDC(CWnd* window)
    : m_hWnd(window->m_hWnd), m_hDC(BeginPaint(m_hWnd, reinterpret_cast<PAINTSTRUCT*>(m_paint)))
{
}

CPaintDC::~CPaintDC() { EndPaint(m_hWnd, reinterpret_cast<PAINTSTRUCT*>(m_paint)); }

BOOL CPaintDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
