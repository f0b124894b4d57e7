// Where the program keeps its files, decided once at start-up.
#pragma once

#include "text/text.h"

namespace state {

using text::Text;

struct Folders {
    Text base;             // "D:\jingx", or "jingx" in the local application data without a fixed D:
    Text picturePack;      // base + "\tp"
    Text music;            // base + "\yy"
    Text wallpaperFile;    // picturePack + "\zmbj.bmp"
    Text systemWallpaper;  // the Windows folder + "\Web\Wallpaper"
};

}  // namespace state
