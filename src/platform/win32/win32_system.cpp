#include "platform/win32/win32_system.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/win32/wide_text.h"

namespace win32 {

Text Win32System::windowsFolder()
{
    wchar_t path[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "C:\\WINDOWS";
    Text folder = gbk(std::wstring_view(path, length));
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

bool Win32System::isFixedDrive(char letter)
{
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
    return GetDriveTypeW(root) == DRIVE_FIXED;
}

Text Win32System::localAppDataFolder()
{
    wchar_t path[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) {
        return {};
    }
    return gbk(path);
}

Text Win32System::newTempFile()
{
    wchar_t folder[MAX_PATH];
    wchar_t file[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH || !GetTempFileNameW(folder, L"jgx", 0, file)) return {};
    return gbk(file);
}

}  // namespace win32
