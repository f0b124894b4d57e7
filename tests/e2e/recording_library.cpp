// A library that records being loaded: placed beside the program under the name of a system
// library, it leaves "<its own path>.loaded" behind when any process loads it.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t path[MAX_PATH + 8];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return TRUE;
    lstrcpyW(path + length, L".loaded");
    CloseHandle(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return TRUE;
}

// What the program calls in the libraries this one stands in for, doing nothing: a program that
// loads it then goes on running, and the test sees the load rather than a crash.
extern "C" __declspec(dllexport) HRESULT WINAPI SetWindowTheme(HWND, LPCWSTR, LPCWSTR)
{
    return S_OK;
}

extern "C" __declspec(dllexport) DWORD WINAPI mciSendStringW(LPCWSTR, LPWSTR, UINT, HWND)
{
    return 0;
}
