#include "FaxWatchApp.h"

#include "app/StartUp.h"
#include "app/WatchLoop.h"

CFaxWatchApp theApp;

// No command reaches the application object: no window of the program sends one to it. Were
// ID_HELP to come, OnHelp would do nothing, as there is no help file; nothing is lost either way.
BEGIN_MESSAGE_MAP(CFaxWatchApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

BOOL CFaxWatchApp::InitInstance()
{
    Enable3dControls();
    WatchState state = StartUp(GetCommandLineArgs());
    RunWatchLoop(state);
}
