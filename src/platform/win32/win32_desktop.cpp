#include "platform/win32/win32_desktop.h"

#include <windows.h>

namespace win32 {

namespace {

bool writeText(HKEY key, const char* name, const Text& value)
{
    // The data size leaves out the terminating zero, as the desktop's own settings are written.
    return RegSetValueExA(
               key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size())) ==
           ERROR_SUCCESS;
}

}  // namespace

bool Win32Desktop::setDesktopWallpaper(const Text& bitmapPath, int style)
{
    if (style < 0 || style > 2) style = 0;
    // The first call shows the bitmap now; the settings written next make it last, and the second
    // call stores them in the user's profile.
    auto path = const_cast<char*>(bitmapPath.c_str());
    if (!SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, 0)) return false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_WRITE, &key) != ERROR_SUCCESS) return false;
    const Text styleText = text::intToText(style);
    const bool written = writeText(key, "Wallpaper", bitmapPath) && writeText(key, "WallpaperStyle", styleText) &&
                         writeText(key, "TileWallpaper", styleText);
    RegCloseKey(key);
    return written && SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, SPIF_UPDATEINIFILE);
}

}  // namespace win32
