#pragma once
#include "platform/afx/CWinApp.h"

class CFaxWatchApp : public CWinApp {
public:
    CFaxWatchApp() : CWinApp(nullptr) {}

    // Never returns: ends the process with exit code 1, or watches the folder until the
    // process is ended from outside.
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CFaxWatchApp theApp;
