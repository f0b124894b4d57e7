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

}  // namespace ui
