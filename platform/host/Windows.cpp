#include "StandIns.h"

#include "platform/CPaintDC.h"
#include "platform/CWnd.h"

HWND const kHostWindow = reinterpret_cast<HWND>(0x102);
HDC const kHostPaintDC = reinterpret_cast<HDC>(0xDC);

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    StandIns().sentMessages.push_back({ message, wParam, lParam });
    return 0;
}

BOOL CWnd::IsIconic() const { return StandIns().iconic; }

void CWnd::GetClientRect(CRect* rect) const { *rect = StandIns().clientRect; }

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
