#pragma once
// Resource ids, shared by Velkaron.rc and the code.

#define IDD_FAXPROMPT_DIALOG 102
#define IDR_MAINFRAME 128

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
