// A desktop that keeps the wallpaper settings it is given, as the user's profile would.
#pragma once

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

    bool setDesktopWallpaper(const text::Text& bitmapPath, int style) override
    {
        calls.push_back({bitmapPath, style});
        const platform::WallpaperSettingTexts setting = platform::wallpaperSettingTexts(style);
        wallpaper = bitmapPath;
        wallpaperStyle = setting.style;
        tileWallpaper = setting.tile;
        return true;
    }
};
