#pragma once
#include "platform/afx/CDialog.h"
#include "platform/afx/CRect.h"

// Asks whether the new faxes are to be shown: IDOK for "Anzeigen", IDCANCEL for "Ignorieren".
class CFaxPromptDlg : public CDialog {
public:
    explicit CFaxPromptDlg(CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    HICON OnQueryDragIcon();

    DECLARE_MESSAGE_MAP()

private:
    HICON m_hIcon; // a shared icon resource: the system frees it with the program
};

// Where an icon stands centred in a client area, rounded as the minimised dialog draws it.
CPoint CenteredIconOrigin(const CRect& client, int iconWidth, int iconHeight);
