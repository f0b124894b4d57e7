#include "ui/main_window.h"

#include "ui/designs.h"
#include "ui/fonts.h"

namespace ui::mainwin {

using namespace platform;

namespace {

constexpr Colour kTeal = rgb(0, 128, 128);

// A table laid out by hand: one control a row, in z-order.
// clang-format off
const ControlDesign kControls[] = {
    {.id = 透明标签1, .name = "透明标签1", .kind = ControlKind::TransparentLabel, .parent = 图片框3,
     .left = 3, .top = 3, .width = 80, .height = 8, .textColour = rgb(128, 0, 128), .font = kSong10},
    {.id = 通用对话框1, .name = "通用对话框1", .kind = ControlKind::FileDialog, .parent = 图片框3,
     .left = 56, .top = 3, .width = 8, .height = 16, .visible = false},
    {.id = 按钮9, .name = "按钮9", .kind = ControlKind::DefaultButton, .parent = 图片框4,
     .left = 76, .top = 0, .width = 13, .height = 14, .tabStop = true, .text = "U", .font = kSong9,
     .align = Align::Centre},
    {.id = 按钮8, .name = "按钮8", .kind = ControlKind::Button,
     .left = 278, .top = 82, .width = 6, .height = 7, .font = kSong9, .align = Align::Centre},
    {.id = 按钮7, .name = "按钮7", .kind = ControlKind::Button,
     .left = 275, .top = 126, .width = 10, .height = 5, .tabStop = true, .text = "1", .font = kSong9,
     .align = Align::Centre},
    {.id = 按钮6, .name = "按钮6", .kind = ControlKind::Button,
     .left = 222, .top = 129, .width = 16, .height = 10, .visible = false, .tabStop = true, .text = "下",
     .font = kSong9, .align = Align::Centre},
    {.id = 按钮5, .name = "按钮5", .kind = ControlKind::Button,
     .left = 203, .top = 129, .width = 16, .height = 10, .visible = false, .tabStop = true, .text = "上",
     .font = kSong9, .align = Align::Centre},
    {.id = 按钮4, .name = "按钮4", .kind = ControlKind::Button,
     .left = 275, .top = 132, .width = 10, .height = 5, .tabStop = true, .text = "x", .align = Align::Centre},
    {.id = 标签2, .name = "标签2", .kind = ControlKind::Label,
     .left = 102, .top = 126, .width = 171, .height = 16, .text = "标签", .background = kTeal,
     .align = Align::Right},
    {.id = ZIP压缩1, .name = "ZIP压缩1", .kind = ControlKind::Archive,
     .left = 264, .top = 8, .width = 16, .height = 16, .visible = false},
    {.id = 按钮3, .name = "按钮3", .kind = ControlKind::Button,
     .left = 275, .top = 138, .width = 10, .height = 5, .tabStop = true, .text = "m", .align = Align::Centre},
    {.id = 透明标签2, .name = "透明标签2", .kind = ControlKind::TransparentLabel, .parent = 图片框3,
     .left = -2, .top = 75, .width = 88, .height = 8, .text = "青禾工坊 qinghe@example.com",
     .wordWrap = true},
    {.id = 按钮2, .name = "按钮2", .kind = ControlKind::DefaultButton,
     .left = 239, .top = 101, .width = 35, .height = 14, .text = "tp(+)", .font = kSong9, .align = Align::Centre},
    {.id = 按钮1, .name = "按钮1", .kind = ControlKind::DefaultButton,
     .left = 197, .top = 101, .width = 43, .height = 14, .text = "系统(+)", .font = kSong9,
     .align = Align::Centre},
    {.id = 图片框4, .name = "图片框4", .kind = ControlKind::PictureBox,
     .left = 192, .top = 96, .width = 99, .height = 24, .frameBorder = true},
    {.id = 图片框2, .name = "图片框2", .kind = ControlKind::PictureBox, .parent = 图片框1,
     .left = -4, .top = -4, .width = 192, .height = 120, .frameBorder = true},
    {.id = 时钟2, .name = "时钟2", .kind = ControlKind::Timer, .left = 296, .top = 30, .timerPeriod = 30},
    {.id = 时钟1, .name = "时钟1", .kind = ControlKind::Timer, .left = 296, .top = 0, .timerPeriod = 0},
    {.id = 标签1, .name = "标签1", .kind = ControlKind::Label,
     .left = 0, .top = 120, .width = 291, .height = 29, .text = "标签", .background = kTeal,
     .frameBorder = true},
    {.id = 图片框3, .name = "图片框3", .kind = ControlKind::PictureBox,
     .left = 192, .top = 0, .width = 99, .height = 96, .background = rgb(255, 168, 255), .frameBorder = true},
    {.id = 图片框1, .name = "图片框1", .kind = ControlKind::PictureBox,
     .left = 0, .top = 0, .width = 192, .height = 120, .background = rgb(0, 255, 255), .frameBorder = true},
};
// clang-format on

}  // namespace

const WindowDesign design{
    .id = MainWindow,
    .title = "青禾工坊——景匣",
    .width = 297,
    .height = 181,
    .background = rgb(128, 128, 255),
    .inTaskbar = true,
    .controls = kControls,
};

}  // namespace ui::mainwin
