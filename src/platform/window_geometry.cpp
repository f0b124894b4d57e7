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

}  // namespace platform
