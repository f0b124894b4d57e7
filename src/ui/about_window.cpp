#include "ui/about_window.h"

#include "ui/designs.h"

namespace ui::aboutwin {

using namespace platform;

namespace {

constexpr Gradient kCloseLabelShade{rgb(169, 199, 214), rgb(255, 255, 255), rgb(169, 199, 214)};
constexpr Gradient kUsageShade{rgb(236, 236, 236), rgb(192, 192, 192), rgb(128, 160, 128)};
constexpr Gradient kMakerShade{rgb(236, 236, 236), rgb(192, 192, 192), rgb(217, 170, 106)};

constexpr const char* kPages[] = {"软件门户", "简要说明", "作者信息"};

constexpr const char* kUsage = "  =================================\r\n"
                               "  1、tp夹内的音乐不可更名” \r\n"
                               "  2、tp夹内的图片不可少于3个\r\n"
                               "  3、左框图双击选择，右框图双击变脸\r\n";

constexpr const char* kMaker = "  =================================\r\n"
                               "  作者：青禾工坊\r\n"
                               "  ---------------------------------\r\n"
                               "  邮箱：qinghe@example.com\r\n"
                               "  ---------------------------------\r\n"
                               "  主页：www.example.com/jingx\r\n";

// A table laid out by hand: one control a row, in z-order.
// clang-format off
const ControlDesign kControls[] = {
    {.id = 标签2, .name = "标签2", .kind = ControlKind::Label,
     .left = 235, .top = 63, .width = 31, .height = 29, .text = "知道啦", .gradient = &kCloseLabelShade,
     .align = Align::Centre, .wordWrap = true},
    {.id = 标签1, .name = "标签1", .kind = ControlKind::Label, .parent = 选择夹1, .tabPage = 1,
     .left = 0, .top = 24, .width = 282, .height = 82, .text = kUsage, .gradient = &kUsageShade, .wordWrap = true},
    {.id = 标签4, .name = "标签4", .kind = ControlKind::Label, .parent = 选择夹1, .tabPage = kMakerPage,
     .left = 0, .top = 24, .width = 282, .height = 82, .text = kMaker, .gradient = &kMakerShade, .wordWrap = true},
    {.id = 选择夹1, .name = "选择夹1", .kind = ControlKind::TabControl,
     .left = 0, .top = 0, .width = 284, .height = 104, .pages = kPages},
};
// clang-format on

}  // namespace

const WindowDesign design{
    .id = AboutWindow,
    .title = "关于",
    .width = 287,
    .height = 133,
    .background = kSystemFace,
    .inTaskbar = false,
    .controls = kControls,
};

}  // namespace ui::aboutwin
