#pragma once

#include "platform/window_runtime.h"

namespace ui {

// A blue balloon tip centred below a control of the main window, in the program's one shared tip
// window.
void showHoverTip(platform::WindowRuntime& windows, platform::ControlId control, const text::Text& text);

}  // namespace ui
