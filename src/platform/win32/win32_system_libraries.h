// The system's libraries, taken from the system folder only, and the functions the program looks up
// in them while it runs.
//
// A library that is not a known DLL of Windows is otherwise looked for beside the program first:
// whoever can put a file next to it (a Downloads folder) could have their code run in it. So the
// program's file imports only known DLLs (the exe checks hold it to that), and the rest is loaded
// here, from the system folder, with the functions that not every Windows from 7 on has.
//
// Each function pointer has the type the system declares, calling convention included: on x86 a
// function called with the wrong convention corrupts the stack, while on x86-64 nothing shows. The
// types below are checked against the system's own declarations where they are looked up.
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

// Run first thing: every library loaded by name from then on comes from the system folder only,
// and so do the libraries those need. Windows 7 has this only with its update KB2533623; without
// it, systemLibrary loads by full path instead. The visual-style library, which the common
// controls load by name themselves, is loaded here from the system folder either way.
void loadLibrariesFromSystemFolderOnly();

// A library of the system folder, loaded for the rest of the run; nullptr where there is none.
HMODULE systemLibrary(const wchar_t* name);
// The full path of a file in the system folder; empty when the system does not say where that is.
std::wstring systemFolderFile(const wchar_t* name);

namespace lookup {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND window);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT* rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi);
using SetWindowThemeFunction = HRESULT(WINAPI*)(HWND window, LPCWSTR appName, LPCWSTR idList);
using MciSendStringWFunction = DWORD(WINAPI*)(LPCWSTR command, LPWSTR reply, UINT replyLength, HWND callback);
using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND window);
using GetWindowDpiAwarenessContextFunction = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND window);
using AreDpiAwarenessContextsEqualFunction = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT first, DPI_AWARENESS_CONTEXT second);

// Each is looked up the first time it is asked for, and is nullptr where the system lacks it.
GetDpiForWindowFunction GetDpiForWindow();                            // user32, Windows 10 1607 and later
AdjustWindowRectExForDpiFunction AdjustWindowRectExForDpi();          // user32, Windows 10 1607 and later
SetWindowThemeFunction SetWindowTheme();                              // uxtheme, no known DLL
MciSendStringWFunction mciSendStringW();                              // winmm, no known DLL
EnableNonClientDpiScalingFunction EnableNonClientDpiScaling();        // user32, Windows 10 1607 and later
GetWindowDpiAwarenessContextFunction GetWindowDpiAwarenessContext();  // user32, Windows 10 1607 and later
AreDpiAwarenessContextsEqualFunction AreDpiAwarenessContextsEqual();  // user32, Windows 10 1607 and later

}  // namespace lookup

}  // namespace win32
