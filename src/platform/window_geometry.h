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

}  // namespace platform
