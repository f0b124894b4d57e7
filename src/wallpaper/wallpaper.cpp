#include "wallpaper/wallpaper.h"

#include "platform/folder_listing.h"
#include "ui/main_window.h"
#include "wallpaper/bmp_file.h"

namespace wallpaper {

using text::Bytes;
using text::Text;
namespace mainwin = ui::mainwin;

namespace {

constexpr int kStretched = 2;

}  // namespace

void selectPicture(state::App& app, platform::ControlId previewBox)
{
    state::AppState& state = app.state;
    const bool current = previewBox == mainwin::图片框1;
    const Bytes& bytes = current ? state.currentPictureBytes : state.nextPictureBytes;
    // The box shows exactly these bytes: every place that sets a preview keeps them alongside.
    app.ui.setPicture(mainwin::图片框3, bytes);
    state.selectedPictureBytes = bytes;
    state.selectedPicturePath = current ? state.currentPicturePath : state.nextPicturePath;
}

void applyWallpaper(state::App& app)
{
    const state::AppState& state = app.state;
    const Text& wallpaper = app.folders.wallpaperFile;
    // With nothing chosen the name is empty and the target is the folder itself: the write fails.
    const Text copy = app.folders.picturePack + "\\" + text::fileNameOf(state.selectedPicturePath);
    app.files.writeFile(copy, state.selectedPictureBytes);
    // The bitmap chosen again from a scan of the pack folder is already the wallpaper.
    if (!platform::sameName(copy, wallpaper)) convertPictureToBmp(app.files, app.clock, copy, wallpaper);
    app.desktop.setDesktopWallpaper(wallpaper, kStretched);
}

}  // namespace wallpaper
