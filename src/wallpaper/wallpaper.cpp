#include "wallpaper/wallpaper.h"

#include "platform/folder_listing.h"
#include "state/whole_files.h"
#include "ui/main_window.h"
#include "wallpaper/bmp_file.h"

namespace wallpaper {

using text::Bytes;
using text::Text;
namespace mainwin = ui::mainwin;

namespace {

constexpr int kStretched = 2;

// The copy may be the only one there is of the picture: one of the pack folder written back over
// itself. Written beside it and put in its place whole, it is never left half written.
void writeCopy(state::App& app, const Text& copy, const Bytes& bytes, const Text& part)
{
    if (state::writeToDisk(app.files, part, bytes) &&
        state::moveWhenFree(app.clock, [&] { return app.files.replaceFile(part, copy); })) {
        return;
    }
    app.files.deleteFile(part);
}

}  // namespace

void selectPicture(state::App& app, platform::ControlId previewBox)
{
    state::AppState& state = app.state;
    const bool current = previewBox == mainwin::图片框1;
    const previews::SharedBytes& bytes = current ? state.currentPictureBytes : state.nextPictureBytes;
    // The box shows exactly these bytes: every place that sets a preview keeps them alongside.
    // Nobody changes them, so the selection shares them rather than copies them.
    app.previews->show(mainwin::图片框3, bytes);
    state.selectedPictureBytes = bytes;
    state.selectedPicturePath = current ? state.currentPicturePath : state.nextPicturePath;
}

void applyWallpaper(state::App& app)
{
    const state::AppState& state = app.state;
    const Text& wallpaper = app.folders.wallpaperFile;
    const Text part = partFileOf(wallpaper);
    // An apply cut short, by a power cut or by Task Manager, leaves its part file behind.
    if (app.files.exists(part)) app.files.deleteFile(part);
    // Nothing chosen yet, or a picture that could not be read (one too large for the memory of a
    // 32-bit process, say), leaves no bytes: nothing to copy or convert, and a copy of them would be
    // an empty file in the place of a whole one, for a picture of the pack folder in the place of
    // the picture itself. The desktop gets the bitmap it had.
    if (!state.selectedPictureBytes.empty()) {
        const Text copy = app.folders.picturePack + "\\" + text::fileNameOf(state.selectedPicturePath);
        writeCopy(app, copy, state.selectedPictureBytes.bytes(), part);
        // The bitmap chosen again from a scan of the pack folder is already the wallpaper.
        if (!platform::sameName(copy, wallpaper)) convertPictureToBmp(app.files, app.clock, copy, wallpaper);
    }
    app.desktop.setDesktopWallpaper(wallpaper, kStretched);
}

}  // namespace wallpaper
