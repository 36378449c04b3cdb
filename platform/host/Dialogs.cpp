#include "StandIns.h"

#include "platform/CDialog.h"
#include "platform/CPaintDC.h"
#include "platform/User32.h"

HINSTANCE const kHostModule = reinterpret_cast<HINSTANCE>(0x400000);
HICON const kHostIcon = reinterpret_cast<HICON>(0x1280);
HDC const kHostPaintDC = reinterpret_cast<HDC>(0xDC);
HWND const kHostWindow = reinterpret_cast<HWND>(0x102);

// The dialog goes through the messages a real one gets: WM_INITDIALOG, then the command of the
// button that the scripted answer stands for.
int CDialog::DoModal()
{
    HostStandIns& standIns = StandIns();
    const size_t turn = static_cast<size_t>(standIns.dialogsShown++);
    if (standIns.whilePrompting)
        standIns.whilePrompting();
    const int answer = turn < standIns.dialogAnswers.size() ? standIns.dialogAnswers[turn] : -1;
    if (answer == -1)
        return -1;
    m_hWnd = kHostWindow;
    m_nModalResult = 0;
    LRESULT result = 0;
    OnWndMsg(WM_INITDIALOG, 0, 0, result);
    OnWndMsg(WM_COMMAND, static_cast<WPARAM>(answer), 0, result);
    m_hWnd = nullptr;
    return m_nModalResult;
}

void CDialog::EndModalLoop() {}

bool CDialog::CheckAutoCenter() const { return false; }

void CDialog::CenterWindow() {}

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

HINSTANCE AfxFindResourceHandle(const char* name, const char* type)
{
    StandIns().resourcesLookedUp.push_back(
        { reinterpret_cast<UINT_PTR>(name), reinterpret_cast<UINT_PTR>(type) });
    return kHostModule;
}

HICON LoadIconResource(HINSTANCE module, const char* name)
{
    return module == kHostModule && name == MAKEINTRESOURCE(128) ? kHostIcon : nullptr;
}

int AfxGetSystemMetrics(int index)
{
    return index == SM_CXICON ? StandIns().iconWidth : index == SM_CYICON ? StandIns().iconHeight : 0;
}
