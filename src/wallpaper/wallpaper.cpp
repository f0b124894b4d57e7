#include "wallpaper/wallpaper.h"

#include "platform/folder_listing.h"
#include "ui/main_window.h"
#include "wallpaper/bmp_file.h"

namespace {

constexpr int kStretched = 2;

}  // namespace

void selectPicture(App& app, platform::ControlId previewBox)
{
    AppState& state = app.state;
    const bool current = previewBox == mainwin::图片框1;
    const Bytes& bytes = current ? state.currentPictureBytes : state.nextPictureBytes;
    // The box shows exactly these bytes: every place that sets a preview keeps them alongside.
    app.ui.setPicture(mainwin::图片框3, bytes);
    state.selectedPictureBytes = bytes;
    state.selectedPicturePath = current ? state.currentPicturePath : state.nextPicturePath;
}

void applyWallpaper(App& app)
{
    const AppState& state = app.state;
    const Text& wallpaper = app.folders.wallpaperFile;
    // With nothing chosen the name is empty and the target is the folder itself: the write fails.
    const Text copy = app.folders.picturePack + "\\" + fileNameOf(state.selectedPicturePath);
    app.files.writeFile(copy, state.selectedPictureBytes);
    // The bitmap chosen again from a scan of the pack folder is already the wallpaper; Windows
    // names ignore letter case.
    const bool isTheWallpaper = platform::matchesWildcard(copy, wallpaper);
    if (!isTheWallpaper) convertPictureToBmp(app.files, copy, wallpaper);
    app.desktop.setDesktopWallpaper(wallpaper, kStretched);
}
