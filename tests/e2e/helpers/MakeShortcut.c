/* MakeShortcut.exe LINK TARGET writes the shortcut LINK, whose opening runs TARGET, as a shortcut
   dropped into a shared folder would. Both are taken as the system gave them, wide. */
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <stdlib.h>

int main(void)
{
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    IShellLinkW* link = NULL;
    IPersistFile* file = NULL;
    int failed = 1;
    if (!args || count != 3 || FAILED(CoInitialize(NULL)))
        return 2;
    if (SUCCEEDED(CoCreateInstance(&CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, &IID_IShellLinkW,
                                   (void**)&link))) {
        if (SUCCEEDED(link->lpVtbl->SetPath(link, args[2])) &&
            SUCCEEDED(link->lpVtbl->QueryInterface(link, &IID_IPersistFile, (void**)&file))) {
            failed = FAILED(file->lpVtbl->Save(file, args[1], TRUE));
            file->lpVtbl->Release(file);
        }
        link->lpVtbl->Release(link);
    }
    CoUninitialize();
    LocalFree(args);
    return failed;
}
