#include <windows.h>

#include "platform/CWinApp.h"

// The program's entry: the application object was constructed during static initialisation and
// registered itself; its start-up runs the program and normally never comes back.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CWinApp* app = AfxGetApp();
    return app && app->InitInstance() ? 0 : 1;
}
