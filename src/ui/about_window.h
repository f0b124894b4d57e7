// The About window: an empty first page, usage notes and the maker's details.
#pragma once

#include "platform/window_design.h"

namespace ui::aboutwin {

enum Control : platform::ControlId {
    标签2 = 2001,
    标签1,
    标签4,
    选择夹1,
};

constexpr int kMakerPage = 2;

extern const platform::WindowDesign design;

}  // namespace ui::aboutwin
