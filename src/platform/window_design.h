// Windows are described as data: one row per control, read both by the Win32 runtime, which
// creates real controls from it, and by the test runtime, which records what the logic changes.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

using WindowId = int;          // the program numbers its windows; a design carries its number
using ControlId = int;         // unique over all windows; the Win32 control ID as well
using Colour = std::uint32_t;  // 0x00BBGGRR

constexpr ControlId kWindowItself = 0;
constexpr Colour kSystemFace = 0xFF000000;  // "use the system's button-face colour"

constexpr Colour rgb(int red, int green, int blue)
{
    return static_cast<Colour>(red) | static_cast<Colour>(green) << 8 | static_cast<Colour>(blue) << 16;
}

enum class ControlKind {
    Button,
    DefaultButton,  // heavier frame; takes part in the Enter key rule
    Label,
    TransparentLabel,  // draws only its text over whatever lies below
    PictureBox,
    TabControl,
    Timer,       // no surface
    FileDialog,  // no surface
    Archive,     // no surface
};

enum class Align {
    Left,
    Centre,
    Right
};

struct Font {
    const char* face = nullptr;  // nullptr: the system's default font for controls
    int pixelHeight = 0;         // character height
};

struct Gradient {
    Colour top, middle, bottom;
};

struct ControlDesign {
    ControlId id;
    const char* name;
    ControlKind kind;
    ControlId parent = kWindowItself;
    int tabPage = -1;  // page of the parent tab control that holds this control
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool tabStop = false;
    const char* text = "";
    Colour textColour = rgb(0, 0, 0);
    Colour background = kSystemFace;
    const Gradient* gradient = nullptr;
    Font font{};
    Align align = Align::Left;
    bool wordWrap = false;
    bool frameBorder = false;
    int timerPeriod = 0;                   // milliseconds; 0 is stopped
    std::span<const char* const> pages{};  // tab control page titles
};

struct WindowDesign {
    WindowId id;
    const char* title;
    int width, height;  // outer size
    Colour background;
    bool inTaskbar;
    std::span<const ControlDesign> controls;  // z-order: the first row lies on top
};

inline bool hasSurface(ControlKind kind)
{
    return kind != ControlKind::Timer && kind != ControlKind::FileDialog && kind != ControlKind::Archive;
}

// Designs are drawn in pixels of a 96-DPI display; a screen of another DPI shows them scaled by
// dpi / 96, every place and every size rounded to the nearest pixel, halves away from zero. A size
// is scaled on its own, not from its edges, so a control keeps its size wherever it is moved.
inline constexpr int kDesignDpi = 96;
int scaled(int designPixels, int dpi);
// The design pixels a screen distance stands for, rounded the same way.
int unscaled(int screenPixels, int dpi);

// The page a tab control shows when asked for `page`: pages out of range are limited to the first
// and the last.
int tabPageShown(const ControlDesign& tabControl, int page);
// Whether a control that lies on a page of a tab control is shown while the tab control shows `page`.
bool shownOnTabPage(const ControlDesign& row, int page);

// The colour of one row of an area `height` rows high filled with a gradient: from the top colour
// down to the middle one over the upper half, then on to the bottom colour, each channel
// interpolated and cut toward the start colour.
Colour gradientRow(const Gradient& shade, int row, int height);

}  // namespace platform
