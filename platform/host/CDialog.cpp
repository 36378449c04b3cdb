#include "StandIns.h"

#include "platform/afx/CDialog.h"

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
