// The window classes the runtime builds its windows from: custom-drawn labels and picture boxes,
// and the subclassing that turns raw mouse messages into program events.
#pragma once

#include <windows.h>

#include "platform/window_design.h"
#include "text/pixels.h"
#include "text/text.h"

namespace win32 {

using text::Text;

class Win32WindowRuntime;

// What a control's painting and events need; the window keeps a pointer to it in GWLP_USERDATA.
struct ControlState {
    const platform::ControlDesign* design = nullptr;
    platform::WindowId window{};
    Win32WindowRuntime* runtime = nullptr;
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    int left = 0;  // in design pixels: the program moves some controls sideways
    platform::Colour textColour = 0;
    int timerPeriod = 0;
    text::Preview picture;    // what a picture box shows, made at the size of its inner area
    Text lastChosenFile;      // where a file dialog starts the next time
};

extern const wchar_t kTopWindowClass[];
// What a second start of the program asks the running program's main window by: to come to the
// front, restored if minimised.
UINT comeForwardMessage();
extern const wchar_t kLabelClass[];
extern const wchar_t kClearLabelClass[];
extern const wchar_t kPictureBoxClass[];

void registerControlClasses(HINSTANCE instance);

// Buttons keep their own window class; their pointer moves and right presses are watched here.
void watchButtonMouse(HWND button);

// Draws a control in the classic look whatever visual style the desktop has.
void drawWithoutVisualStyle(HWND control);

// A new picture in a box: painted, and the transparent labels that lie on it drawn again on top.
void showNewPicture(HWND pictureBox);

COLORREF colourRef(platform::Colour colour);
void fillBackground(HDC dc, const RECT& area, platform::Colour colour);

}  // namespace win32
