#pragma once

#include "platform/desktop.h"

namespace win32 {

using text::Text;

class Win32Desktop final : public platform::Desktop {
public:
    bool setDesktopWallpaper(const Text& bitmapPath, int style) override;
};

}  // namespace win32
