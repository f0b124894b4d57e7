// Every window of the program, in one list: the Win32 runtime makes them from it, the recording
// runtime and the tests read it. A new window is a number here and a design beside the others.
#pragma once

#include <span>

#include "platform/window_design.h"

namespace ui {

enum Window : platform::WindowId {
    MainWindow = 1,
    AboutWindow,
};

std::span<const platform::WindowDesign* const> windowDesigns();
const platform::WindowDesign& designOf(platform::WindowId window);
// The design row of a control of any window: control numbers are unique across the program.
const platform::ControlDesign& controlDesign(platform::ControlId control);

}  // namespace ui
