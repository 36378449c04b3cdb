#pragma once
// The Windows types that code outside platform/ holds, declared exactly as <windows.h> declares
// them, so that both headers can meet in one translation unit of platform/win32 and the logic
// never needs <windows.h> itself.

typedef int BOOL;
typedef unsigned int UINT;
typedef unsigned long DWORD;

#if defined(_WIN64)
typedef long long LONG_PTR;
typedef unsigned long long UINT_PTR;
#elif defined(_WIN32)
typedef long LONG_PTR;
typedef unsigned int UINT_PTR;
#else
typedef long LONG_PTR;
typedef unsigned long UINT_PTR;
#endif
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

struct HWND__;
typedef HWND__* HWND;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
struct HICON__;
typedef HICON__* HICON;
struct HDC__;
typedef HDC__* HDC;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Numbers the program's code names, as <windows.h> defines them. Files of platform/win32 include
// <windows.h> first, so that these stand aside there.
#ifndef WM_INITDIALOG
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_ICONERASEBKGND 0x0027
#define WM_QUERYDRAGICON 0x0037
#define WM_SETICON 0x0080
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define ICON_SMALL 0
#define ICON_BIG 1
#define IDOK 1
#define IDCANCEL 2
#define SM_CXICON 11
#define SM_CYICON 12
#define MAKEINTRESOURCE(id) (reinterpret_cast<const char*>(static_cast<UINT_PTR>(static_cast<unsigned short>(id))))
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#endif
