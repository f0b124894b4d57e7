// Where windows stand and how large they are on the screen, worked out from the designs' 96-DPI
// pixels. Pure arithmetic, so that every scale and every pairing of monitors can be tried without
// the monitors.
#pragma once

#include "platform/window_design.h"

namespace platform {

struct Point {
    int x = 0, y = 0;
};

struct Size {
    int width = 0, height = 0;

    bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The screen point `offset` design pixels from an anchor's top-left corner, at the anchor's scale.
// A window placed relative to another is placed in the other's terms: on two monitors of different
// scales, scaling the anchor's place down with its scale and up again with the placed window's
// would land it somewhere else, possibly on the other monitor.
Point placeFrom(Point anchorTopLeft, int anchorDpi, Point offset);

// The outer size of a window at a scale. A design's outer size holds a frame drawn at 96 DPI; what
// it leaves is the client area the design fills, and that is what grows with the scale. The frame
// around it is whatever the system draws at that scale: scaled with the monitor where the system
// does that, the system's own where it does not.
Size outerSizeAt(const WindowDesign& design, Size frameAtDesignDpi, Size frameAtDpi, int dpi);

// The scale a window is drawn at, from what the system tells of it (0 for what it cannot tell): the
// window's own (Windows 10 1607 and later), else that of the monitor the window is on (Windows 8.1
// and later), else the system's, which Windows 7 gives every window.
int windowScale(int ofWindow, int ofMonitor, int ofSystem);

// Where a window goes when the system has moved it to a monitor of another scale and suggests a
// rectangle for it there: at the rectangle's top left, which keeps it where the pointer dragged it
// and on that monitor, at the design's size at the new scale (outerSizeAt). The rectangle's own
// size is the old one scaled, frame and all, wherever the system does not ask the window first
// (before Windows 10 1703): one that rounding lets drift, and where the system does not scale the
// frame (Windows 8.1, Windows 10 before 1607) a few pixels too large.
Rect placeAfterScaleChange(const WindowDesign& design, const Rect& suggested, Size frameAtDesignDpi, Size frameAtDpi,
                           int dpi);

}  // namespace platform
