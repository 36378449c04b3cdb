#include "FaxWatchApp.h"

#include "app/StartUp.h"
#include "app/WatchLoop.h"

CFaxWatchApp theApp;

BEGIN_MESSAGE_MAP(CFaxWatchApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

BOOL CFaxWatchApp::InitInstance()
{
    Enable3dControls();
    WatchState state = StartUp(GetCommandLineArgs());
    RunWatchLoop(state);
}
