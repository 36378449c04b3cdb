#include "CDialog.h"

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE_HANDLER(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

LRESULT CDialog::HandleInitDialog()
{
    if (CheckAutoCenter())
        CenterWindow();
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    CDataExchange toControls(FALSE);
    DoDataExchange(&toControls);
    return TRUE;
}

void CDialog::OnOK()
{
    CDataExchange fromControls(TRUE);
    DoDataExchange(&fromControls);
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    EndModalLoop();
}
