#include "app/wiring.h"

#include "app/lifecycle.h"
#include "music/music_control.h"
#include "pictures/preview.h"
#include "pictures/slide.h"
#include "ui/about.h"
#include "ui/about_window.h"
#include "ui/hover_tip.h"
#include "ui/keys.h"
#include "ui/main_window.h"
#include "ui/windows.h"
#include "wallpaper/wallpaper.h"

using platform::Event;
using platform::kWindowItself;
using platform::WindowId;

namespace {

const Wire kWires[] = {
    {WindowId::Main, kWindowItself, Event::Created, mainWindowCreated},
    {WindowId::Main, kWindowItself, Event::Destroying, mainWindowDestroying},
    {WindowId::Main,
     mainwin::按钮8,
     Event::PointerMove,
     [](App& app) { showHoverTip(app, mainwin::按钮8, "音乐(左键开关，右键多选)"); }},
    {WindowId::Main, mainwin::按钮8, Event::Click, musicLeftClick},
    {WindowId::Main, mainwin::按钮8, Event::RightPress, musicRightClick},
    {WindowId::Main, mainwin::按钮7, Event::Click, toggleSlide},
    {WindowId::Main, mainwin::按钮6, Event::PointerMove, [](App& app) { showHoverTip(app, mainwin::按钮6, "下一张"); }},
    {WindowId::Main, mainwin::按钮5, Event::PointerMove, [](App& app) { showHoverTip(app, mainwin::按钮5, "上一张"); }},
    {WindowId::Main, mainwin::按钮6, Event::Click, stepDown},
    {WindowId::Main, mainwin::按钮5, Event::Click, stepUp},
    {WindowId::Main, mainwin::按钮4, Event::Click, toggleManualMode},
    {WindowId::Main, mainwin::按钮3, Event::Click, openAbout},
    {WindowId::Main, mainwin::按钮2, Event::Click, selectPackSource},
    {WindowId::Main, mainwin::按钮1, Event::Click, selectSystemSource},
    {WindowId::Main, mainwin::按钮9, Event::Click, chooseCustomPicture},
    {WindowId::Main, mainwin::时钟1, Event::Tick, rotationTick},
    {WindowId::Main, mainwin::时钟2, Event::Tick, fastTick},
    {WindowId::Main, mainwin::图片框1, Event::DoubleClick, [](App& app) { selectPicture(app, mainwin::图片框1); }},
    {WindowId::Main, mainwin::图片框2, Event::DoubleClick, [](App& app) { selectPicture(app, mainwin::图片框2); }},
    {WindowId::Main, mainwin::图片框3, Event::DoubleClick, applyWallpaper},
    {WindowId::About, kWindowItself, Event::Created, aboutCreated},
    {WindowId::About, aboutwin::标签2, Event::LeftPress, closeAbout},
};

}  // namespace

std::span<const Wire> wiringTable()
{
    return kWires;
}

void WiredEvents::onEvent(WindowId window, platform::ControlId control, Event event)
{
    const auto rows = ui::designOf(window).controls;
    switch (event) {
    case Event::EscapeKey:
        // Like the close box: the window goes, with its will-be-destroyed handler.
        app_.ui.closeWindow(window);
        return;
    case Event::EnterKey:
        if (const platform::ControlId button = ui::enterTarget(rows, control); button != kWindowItself) {
            onEvent(window, button, Event::Click);
        }
        return;
    case Event::TabKey:
    case Event::BackTabKey: {
        const auto shown = [this](platform::ControlId id) { return app_.ui.isVisible(id); };
        const platform::ControlId next = ui::tabTarget(rows, control, event == Event::BackTabKey, shown);
        if (next != kWindowItself) app_.ui.setFocus(next);
        return;
    }
    default:
        break;
    }
    for (const Wire& wire : kWires) {
        if (wire.window == window && wire.control == control && wire.event == event) {
            wire.operation(app_);
            return;
        }
    }
}
