// Shows the prompt once and ends with the code it gave, so that tests can drive the real dialog
// with keys before and apart from the watch loop.
#include "platform/afx/CWinApp.h"
#include "ui/FaxPromptDlg.h"

#include <cstdlib>

class CShowPromptApp : public CWinApp {
public:
    CShowPromptApp() : CWinApp(nullptr) {}

    BOOL InitInstance() override
    {
        CFaxPromptDlg dialog(nullptr);
        std::exit(dialog.DoModal());
    }
};

CShowPromptApp theApp;
