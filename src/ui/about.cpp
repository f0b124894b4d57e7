#include "ui/about.h"

#include "ui/about_window.h"
#include "ui/designs.h"
#include "ui/main_window.h"

namespace ui {

// Between the main window's lower edge and the About window hanging below it.
constexpr int kGapBelowMainWindow = 2;

void openAbout(state::App& app)
{
    app.ui.loadWindow(AboutWindow);
    app.ui.setTabPage(aboutwin::选择夹1, aboutwin::kMakerPage);
}

void aboutCreated(state::App& app)
{
    app.ui.setFixedDialogFrame(AboutWindow);
    // Left edges aligned, just below.
    app.ui.placeWindow(AboutWindow, MainWindow, {0, mainwin::design.height + kGapBelowMainWindow});
}

void closeAbout(state::App& app)
{
    app.ui.closeWindow(AboutWindow);
}

}  // namespace ui
