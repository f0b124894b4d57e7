#include "packs/folders.h"

namespace packs {

state::Folders resolveFolders(platform::System& system, platform::Files& files)
{
    state::Folders folders;
    // A removable or missing D: would fail every write, and so would a fixed one that BitLocker
    // keeps locked, whose rights shut the user out, or that is a recovery partition with a letter.
    // The user's own profile is always there.
    const text::Text driveFolder = "D:\\jingx";
    if (system.isFixedDrive('D') && (files.isFolder(driveFolder) || files.createFolder(driveFolder))) {
        folders.base = driveFolder;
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
