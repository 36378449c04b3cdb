/*
 * Loads one icon at construction and reuses that handle for the window's frame, its minimised
 * picture and the drag cursor query. The message map routes painting here, but an open dialog is
 * left to default handling.
 */
#include "FaxPromptDlg.h"

#include "platform/afx/CPaintDC.h"
#include "platform/User32.h"
#include "res/resource.h"

CFaxPromptDlg::CFaxPromptDlg(CWnd* pParent)
    : CDialog(IDD_FAXPROMPT_DIALOG, pParent),
      m_hIcon(LoadIconResource(
          AfxFindResourceHandle(ResourceNumber(IDR_MAINFRAME), ResourceNumber(kGroupIconType)),
          ResourceNumber(IDR_MAINFRAME)))
{
}

BEGIN_MESSAGE_MAP(CFaxPromptDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

// The same icon serves the title bar and the task switcher.
BOOL CFaxPromptDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    // TRUE lets the dialog manager set the initial focus itself.
    return TRUE;
}

CPoint CenteredIconOrigin(const CRect& client, int iconWidth, int iconHeight)
{
    // The added 1 rounds an odd gap up: a client 35 wide and an icon of 32 give (3 + 1) / 2 = 2.
    return { (client.right - client.left - iconWidth + 1) / 2,
             (client.bottom - client.top - iconHeight + 1) / 2 };
}

// A dialog has no class icon to fall back on, so minimised it draws its own.
void CFaxPromptDlg::OnPaint()
{
    if (!IsIconic()) {
        // Must come before the CPaintDC, whose BeginPaint would validate the region and leave
        // default painting nothing to draw.
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int iconWidth = GetSystemMetric(SM_CXICON);
    const int iconHeight = GetSystemMetric(SM_CYICON);
    CRect client;
    GetClientRect(&client);
    const CPoint origin = CenteredIconOrigin(client, iconWidth, iconHeight);
    dc.DrawIcon(origin.x, origin.y, m_hIcon);
}

HICON CFaxPromptDlg::OnQueryDragIcon() { return m_hIcon; }
