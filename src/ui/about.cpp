#include "ui/about.h"

#include "ui/about_window.h"

using platform::WindowId;

// The About window hangs just below the main window: 181 pixels high plus a 2 pixel gap.
constexpr int kBelowMainWindow = 183;

void openAbout(App& app)
{
    app.ui.loadWindow(WindowId::About);
    app.ui.setTabPage(aboutwin::选择夹1, aboutwin::kMakerPage);
}

void aboutCreated(App& app)
{
    app.ui.setFixedDialogFrame(WindowId::About);
    const platform::Point main = app.ui.windowPosition(WindowId::Main);
    app.ui.moveWindow(WindowId::About, {main.x, main.y + kBelowMainWindow});
}

void closeAbout(App& app)
{
    app.ui.closeWindow(WindowId::About);
}
