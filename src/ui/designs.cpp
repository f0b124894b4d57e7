#include "ui/designs.h"

#include <cstdlib>

#include "ui/about_window.h"
#include "ui/main_window.h"

namespace ui {

namespace {

const platform::WindowDesign* const kWindows[] = {&mainwin::design, &aboutwin::design};

}  // namespace

std::span<const platform::WindowDesign* const> windowDesigns()
{
    return kWindows;
}

const platform::WindowDesign& designOf(platform::WindowId window)
{
    for (const platform::WindowDesign* design : kWindows) {
        if (design->id == window) return *design;
    }
    std::abort();  // every Window has its design above
}

const platform::ControlDesign& controlDesign(platform::ControlId control)
{
    for (const platform::WindowDesign* design : kWindows) {
        for (const platform::ControlDesign& row : design->controls) {
            if (row.id == control) return row;
        }
    }
    std::abort();  // the program names only controls of its designs
}

}  // namespace ui
