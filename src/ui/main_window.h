// The main window: two preview boxes, the wallpaper box, the small buttons and the status lines.
#pragma once

#include "platform/window_design.h"

namespace ui::mainwin {

// Control IDs, in z-order (the first lies on top). The end-to-end driver finds controls by them.
enum Control : platform::ControlId {
    透明标签1 = 1001,
    通用对话框1,
    按钮9,
    按钮8,
    按钮7,
    按钮6,
    按钮5,
    按钮4,
    标签2,
    ZIP压缩1,
    按钮3,
    透明标签2,
    按钮2,
    按钮1,
    图片框4,
    图片框2,
    时钟2,
    时钟1,
    标签1,
    图片框3,
    图片框1,
};

extern const platform::WindowDesign design;

}  // namespace ui::mainwin
