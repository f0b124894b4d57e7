#include "platform/window_geometry.h"

namespace platform {

Point placeFrom(Point anchorTopLeft, int anchorDpi, Point offset)
{
    return {anchorTopLeft.x + scaled(offset.x, anchorDpi), anchorTopLeft.y + scaled(offset.y, anchorDpi)};
}

Size outerSizeAt(const WindowDesign& design, Size frameAtDesignDpi, Size frameAtDpi, int dpi)
{
    return {scaled(design.width - frameAtDesignDpi.width, dpi) + frameAtDpi.width,
            scaled(design.height - frameAtDesignDpi.height, dpi) + frameAtDpi.height};
}

int windowScale(int ofWindow, int ofMonitor, int ofSystem)
{
    if (ofWindow > 0) return ofWindow;
    if (ofMonitor > 0) return ofMonitor;
    return ofSystem > 0 ? ofSystem : kDesignDpi;
}

Rect placeAfterScaleChange(const WindowDesign& design, const Rect& suggested, Size frameAtDesignDpi, Size frameAtDpi,
                           int dpi)
{
    const Size outer = outerSizeAt(design, frameAtDesignDpi, frameAtDpi, dpi);
    return {suggested.left, suggested.top, outer.width, outer.height};
}

}  // namespace platform
