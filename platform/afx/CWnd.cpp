#include "CWnd.h"

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    const UINT id = message == WM_COMMAND ? static_cast<UINT>(wParam & 0xFFFF) : 0;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, id);
    if (!entry)
        return false;
    m_bDefaultRequested = false;
    result = entry->pfn(*this);
    return !m_bDefaultRequested;
}

LRESULT CWnd::Default()
{
    m_bDefaultRequested = true;
    return 0;
}
