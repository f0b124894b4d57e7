#include "platform/win32/win32_desktop.h"

#include <windows.h>

#include <string>

#include "platform/win32/wide_text.h"

namespace win32 {

namespace {

bool writeText(HKEY key, const wchar_t* name, const Text& value)
{
    // The data size leaves out the terminating zero, as the desktop's own settings are written.
    const std::wstring data = wide(value);
    return RegSetValueExW(key,
                          name,
                          0,
                          REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>(data.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace

bool Win32Desktop::setDesktopWallpaper(const Text& bitmapPath, int style)
{
    // The first call shows the bitmap now; the settings written next make it last, and the second
    // call stores them in the user's profile.
    std::wstring path = wide(bitmapPath);
    if (!SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), 0)) return false;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_WRITE, &key) != ERROR_SUCCESS) return false;
    const platform::WallpaperSettingTexts setting = platform::wallpaperSettingTexts(style);
    const bool written = writeText(key, L"Wallpaper", bitmapPath) && writeText(key, L"WallpaperStyle", setting.style) &&
                         writeText(key, L"TileWallpaper", setting.tile);
    RegCloseKey(key);
    return written && SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_UPDATEINIFILE);
}

}  // namespace win32
