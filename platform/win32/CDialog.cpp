#include <windows.h>

#include "platform/afx/CDialog.h"

namespace {

// The messages whose result a dialog procedure returns itself instead of through DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message)
{
    switch (message) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return true;
    default:
        return false;
    }
}

const unsigned char* FindDialogTemplate(UINT id)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5) /* RT_DIALOG */);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    return loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
}

// The program asks while the user may be working in another one: the dialog comes up above every
// window, so that it is seen, but it takes the keyboard only where no window has it, so that a key
// meant for another program never answers it; left in the background, its taskbar button flashes
// until it is answered. It never asks for the front: brought forward by the user, the dialog
// manager gives its first control the focus. Shown here, it is not shown (and activated) again.
bool ComeUp(HWND window)
{
    const HWND front = GetForegroundWindow();
    const bool keyboardIsFree = !front || front == GetDesktopWindow(); // that takes no keys
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | (keyboardIsFree ? 0 : SWP_NOACTIVATE));
    if (keyboardIsFree)
        return true;
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = window;
    flash.dwFlags = FLASHW_TRAY | FLASHW_TIMER;
    FlashWindowEx(&flash);
    return false;
}

} // namespace

// The object comes with WM_INITDIALOG and is kept with the window; every message is then handed
// to it. Messages before WM_INITDIALOG (such as WM_SETFONT) go to the default processing.
static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        reinterpret_cast<CDialog*>(lParam)->m_hWnd = window;
    }
    auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrA(window, DWLP_USER));
    LRESULT result = 0;
    if (!dialog || !dialog->OnWndMsg(message, wParam, lParam, result))
        return FALSE;
    if (message == WM_INITDIALOG)
        return ComeUp(window) ? static_cast<INT_PTR>(result) : FALSE;
    if (ReturnsResultDirectly(message))
        return static_cast<INT_PTR>(result);
    SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
}

int CDialog::DoModal()
{
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nIDTemplate), parent,
                                           DialogProc, reinterpret_cast<LPARAM>(this));
    m_hWnd = nullptr;
    return static_cast<int>(result);
}

void CDialog::EndModalLoop() { ::EndDialog(m_hWnd, m_nModalResult); }

// The position sits at the same place in both template forms' headers: after the item count.
bool CDialog::CheckAutoCenter() const
{
    const unsigned char* dialogTemplate = FindDialogTemplate(m_nIDTemplate);
    if (!dialogTemplate)
        return false;
    const bool extended = reinterpret_cast<const WORD*>(dialogTemplate)[1] == 0xFFFF;
    const auto* position = reinterpret_cast<const short*>(dialogTemplate + (extended ? 18 : 10));
    return position[0] == 0 && position[1] == 0;
}

void CDialog::CenterWindow()
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    SetWindowPos(m_hWnd, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
