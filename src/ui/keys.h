// The keyboard rules of the program's windows, decided over the design rows: which button Enter
// clicks and where Tab moves the focus. The window system only reports the keys.
#pragma once

#include <functional>
#include <span>

#include "platform/window_design.h"

namespace ui {

// The focused control when it is a default-style button, otherwise the first default-style button
// of the table; kWindowItself when the window has none.
platform::ControlId enterTarget(std::span<const platform::ControlDesign> rows, platform::ControlId focused);

// The next tab stop after the focused control in table order (the one before it when going
// back), passing over those not shown and wrapping at either end; from a control that is no tab
// stop, the first (or last) one. kWindowItself when no tab stop is shown.
platform::ControlId tabTarget(std::span<const platform::ControlDesign> rows, platform::ControlId focused, bool back,
                              const std::function<bool(platform::ControlId)>& shown);

}  // namespace ui
