#include "ui/about.h"

#include "ui/about_window.h"
#include "ui/designs.h"

namespace ui {

// The About window hangs just below the main window: 181 pixels high plus a 2 pixel gap.
constexpr int kBelowMainWindow = 183;

void openAbout(state::App& app)
{
    app.ui.loadWindow(AboutWindow);
    app.ui.setTabPage(aboutwin::选择夹1, aboutwin::kMakerPage);
}

void aboutCreated(state::App& app)
{
    app.ui.setFixedDialogFrame(AboutWindow);
    // Left edges aligned, just below.
    app.ui.placeWindow(AboutWindow, MainWindow, {0, kBelowMainWindow});
}

void closeAbout(state::App& app)
{
    app.ui.closeWindow(AboutWindow);
}

}  // namespace ui
