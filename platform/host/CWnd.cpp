#include "StandIns.h"

#include "platform/afx/CWnd.h"

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    StandIns().sentMessages.push_back({ message, wParam, lParam });
    return 0;
}

BOOL CWnd::IsIconic() const { return StandIns().iconic; }

void CWnd::GetClientRect(CRect* rect) const { *rect = StandIns().clientRect; }
