#include <windows.h>
#include <objbase.h>

#include "platform/afx/CWinApp.h"

namespace {

// The shell may hand an open to an extension that it activates through COM, so COM is set up
// for the program's one thread, as ShellExecute asks, before anything can reach the shell.
class CComApartment {
public:
    CComApartment()
        : m_bInitialized(
              SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
    {
    }
    ~CComApartment()
    {
        if (m_bInitialized)
            CoUninitialize();
    }
    CComApartment(const CComApartment&) = delete;
    CComApartment& operator=(const CComApartment&) = delete;

private:
    bool m_bInitialized;
};

} // namespace

// The program's entry: the application object was constructed during static initialisation and
// registered itself; its start-up runs the program and normally never comes back.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const CComApartment apartment;
    CWinApp* app = AfxGetApp();
    return app && app->InitInstance() ? 0 : 1;
}
