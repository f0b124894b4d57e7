// The user's desktop wallpaper setting.
#pragma once

#include "text/text.h"

namespace platform {

using text::Text;

class Desktop {
public:
    virtual ~Desktop() = default;

    // Shows the bitmap as the desktop wallpaper and keeps it in the user's profile. Style 2 is
    // stretched over the whole desktop; a style below 0 or above 2 counts as 0.
    virtual bool setDesktopWallpaper(const Text& bitmapPath, int style) = 0;
};

// What the user's profile keeps for a style: "WallpaperStyle" is the style's number, and
// "TileWallpaper", which Windows reads as on or off, is on for tiling (style 1) alone; on for the
// stretched style it would tile the picture from the top left instead.
struct WallpaperSettingTexts {
    Text style, tile;
};

inline WallpaperSettingTexts wallpaperSettingTexts(int style)
{
    if (style < 0 || style > 2) style = 0;
    return {text::intToText(style), style == 1 ? "1" : "0"};
}

}  // namespace platform
