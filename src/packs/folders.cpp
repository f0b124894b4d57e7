#include "packs/folders.h"

namespace packs {

state::Folders resolveFolders(platform::System& system)
{
    state::Folders folders;
    // A removable or missing D: would fail every write; the user's own profile is always there.
    if (system.isFixedDrive('D')) {
        folders.base = "D:\\jingx";
    } else {
        folders.base = system.localAppDataFolder() + "\\jingx";
    }
    folders.picturePack = folders.base + "\\tp";
    folders.music = folders.base + "\\yy";
    folders.wallpaperFile = folders.picturePack + "\\zmbj.bmp";
    folders.systemWallpaper = system.windowsFolder() + "\\Web\\Wallpaper";
    return folders;
}

}  // namespace packs
