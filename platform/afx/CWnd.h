#pragma once
#include "CCmdTarget.h"
#include "CRect.h"

// A window of the program's, reached through its handle.
class CWnd : public CCmdTarget {
public:
    HWND m_hWnd = nullptr;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL IsIconic() const;
    void GetClientRect(CRect* rect) const;

    // Runs the handler that the message maps hold for a message. False when there is none, or
    // when the handler asked for the default processing: the system then does its own.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    // Asks for the default processing of the message being handled.
    LRESULT Default();

private:
    bool m_bDefaultRequested = false;
};
