#pragma once
#include "CWnd.h"

// What a dialog's DoDataExchange moves between its controls and its members.
class CDataExchange {
public:
    explicit CDataExchange(BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate) {}
    BOOL m_bSaveAndValidate; // TRUE: from the controls to the members
};

// A modal dialog made from a dialog template in the program's resources.
class CDialog : public CWnd {
public:
    CDialog(UINT nIDTemplate, CWnd* pParentWnd);

    // Shows the dialog and runs its message loop until it ends; gives the code it ended with
    // (IDOK, IDCANCEL), or -1 when it could not be created.
    virtual int DoModal();

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange*) {}
    void EndDialog(int result);

    DECLARE_MESSAGE_MAP()

private:
    LRESULT HandleInitDialog();
    // A template placed at 0,0 asks to be centred on the screen.
    bool CheckAutoCenter() const;
    void CenterWindow();
    void EndModalLoop();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    int m_nModalResult = -1;
};
