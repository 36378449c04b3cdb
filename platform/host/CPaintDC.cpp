#include "StandIns.h"

#include "platform/afx/CPaintDC.h"

HDC const kHostPaintDC = reinterpret_cast<HDC>(0xDC);

CPaintDC::CPaintDC(CWnd* window) : m_paint{}, m_hWnd(window->m_hWnd), m_hDC(kHostPaintDC)
{
    ++StandIns().paintsBegun;
}

CPaintDC::~CPaintDC() { ++StandIns().paintsEnded; }

BOOL CPaintDC::DrawIcon(int x, int y, HICON icon)
{
    HostStandIns& standIns = StandIns();
    standIns.drawnIcons.push_back({ m_hWnd, x, y, icon, standIns.paintsBegun > standIns.paintsEnded });
    return TRUE;
}
