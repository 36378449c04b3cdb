#pragma once
#include "CCmdTarget.h"

#define ID_HELP 0xE146u

// The application: its one instance registers itself on construction; the program's entry
// calls its InitInstance once.
class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const char* appName);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return FALSE; }

    // Every Windows this program runs on draws its controls three-dimensional by itself, so
    // there is nothing left to switch on.
    BOOL Enable3dControls() { return TRUE; }

    // The program ships no help file, so the help command has nothing to show.
    void OnHelp() {}

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
