// Where the program keeps its files, decided once at start-up.
#pragma once

#include "platform/system.h"
#include "text/text.h"

struct Folders {
    Text base;             // "D:\jingx", or "jingx" in the local application data without a fixed D:
    Text picturePack;      // base + "\tp"
    Text music;            // base + "\yy"
    Text wallpaperFile;    // picturePack + "\zmbj.bmp"
    Text systemWallpaper;  // the Windows folder + "\Web\Wallpaper"
};

Folders resolveFolders(platform::System& system);
