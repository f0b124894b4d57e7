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

}  // namespace platform
