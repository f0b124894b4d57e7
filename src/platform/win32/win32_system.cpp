#include "platform/win32/win32_system.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_system_libraries.h"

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
    const auto folderPath = lookup::SHGetFolderPathW();
    if (!folderPath ||
        folderPath(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) {
        return {};
    }
    return gbk(path);
}

Text Win32System::tempFolder()
{
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    if (length == 0 || length > MAX_PATH) return {};
    Text folder = gbk(std::wstring_view(path, length));
    if (folder.back() == '\\') folder.pop_back();
    return folder;
}

std::uint32_t Win32System::sessionId()
{
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return session;
}

}  // namespace win32
