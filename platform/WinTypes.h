#pragma once
// The Windows types and numbers that code outside platform/ uses, so that the logic never needs
// <windows.h> itself. Each is declared exactly as <windows.h> declares it: the language allows a
// typedef of the same type, and a macro with the same replacement, twice, so this header and
// <windows.h> can meet in one translation unit of platform/win32 in either order.

#include <cstdint>

typedef int BOOL;
typedef unsigned int UINT;

// 32 bits, as on Windows, so that the host's arithmetic wraps where the program's does.
#if defined(_WIN32)
typedef unsigned long DWORD;
#else
typedef uint32_t DWORD;
#endif
static_assert(sizeof(DWORD) == 4, "DWORD has 32 bits");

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

#define FALSE 0
#define TRUE 1

#define WM_PAINT 0x000F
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
