#include "platform/win32/win32_system.h"

#include <windows.h>
#include <shlobj.h>

namespace win32 {

Text Win32System::windowsFolder()
{
    char path[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "C:\\WINDOWS";
    Text folder(path, length);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

bool Win32System::isFixedDrive(char letter)
{
    const char root[] = {letter, ':', '\\', '\0'};
    return GetDriveTypeA(root) == DRIVE_FIXED;
}

Text Win32System::localAppDataFolder()
{
    char path[MAX_PATH];
    if (SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) {
        return {};
    }
    return path;
}

Text Win32System::newTempFile()
{
    char folder[MAX_PATH];
    char file[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH || !GetTempFileNameA(folder, "jgx", 0, file)) return {};
    return file;
}

}  // namespace win32
