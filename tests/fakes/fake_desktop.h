// A desktop that keeps the wallpaper settings it is given, as the user's profile would.
#pragma once

#include <new>
#include <utility>
#include <vector>

#include "platform/desktop.h"

class FakeDesktop final : public platform::Desktop {
public:
    struct Call {
        text::Text path;
        int style;
    };
    std::vector<Call> calls;                              // every call, as made
    text::Text wallpaper, wallpaperStyle, tileWallpaper;  // the stored settings
    bool outOfMemory = false;  // the next call finds the memory used up, as a 32-bit process may

    bool setDesktopWallpaper(const text::Text& bitmapPath, int style) override
    {
        if (std::exchange(outOfMemory, false)) throw std::bad_alloc();
        calls.push_back({bitmapPath, style});
        const platform::WallpaperSettingTexts setting = platform::wallpaperSettingTexts(style);
        wallpaper = bitmapPath;
        wallpaperStyle = setting.style;
        tileWallpaper = setting.tile;
        return true;
    }
};
