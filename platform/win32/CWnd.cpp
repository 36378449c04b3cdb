#include <windows.h>
// <windows.h> renames SendMessage to SendMessageA; the class keeps its own name.
#undef SendMessage

#include "platform/afx/CWnd.h"

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

void CWnd::GetClientRect(CRect* rect) const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    *rect = { client.left, client.top, client.right, client.bottom };
}
