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
