// The window classes the runtime builds its windows from: custom-drawn labels and picture boxes,
// and the subclassing that turns raw mouse messages into program events.
#pragma once

#include <windows.h>

#include "codecs/preview_cache.h"
#include "platform/window_design.h"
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
    platform::Colour textColour = 0;
    int timerPeriod = 0;
    codecs::Preview picture;  // what a picture box shows, made at the size of its inner area
    Text lastChosenFile;      // where a file dialog starts the next time
};

extern const char kTopWindowClass[];
extern const char kLabelClass[];
extern const char kClearLabelClass[];
extern const char kPictureBoxClass[];

void registerControlClasses(HINSTANCE instance);

// Buttons keep their own window class; their pointer moves and right presses are watched here.
void watchButtonMouse(HWND button);

COLORREF colourRef(platform::Colour colour);
void fillBackground(HDC dc, const RECT& area, platform::Colour colour);

}  // namespace win32
