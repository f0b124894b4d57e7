#include "platform/win32/win32_dpi.h"

#include "platform/win32/win32_system_libraries.h"
#include "platform/window_design.h"

namespace win32 {

namespace {

platform::Size sizeOf(const RECT& rect)
{
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// The frame at a scale as the system computes it for that scale; false where it cannot (before
// Windows 10 1607).
bool frameForDpi(DWORD style, DWORD exStyle, int dpi, platform::Size& frame)
{
    const auto forDpi = lookup::AdjustWindowRectExForDpi();
    RECT rect{0, 0, 0, 0};
    if (!forDpi || !forDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi))) return false;
    frame = sizeOf(rect);
    return true;
}

// The frame as the system draws it at its own scale.
platform::Size systemFrame(DWORD style, DWORD exStyle)
{
    RECT rect{0, 0, 0, 0};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return sizeOf(rect);
}

}  // namespace

int systemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : platform::kDesignDpi;
}

int windowDpi(HWND window)
{
    int ofWindow = 0, ofMonitor = 0;
    if (const auto forWindow = lookup::GetDpiForWindow(); forWindow && window) {
        ofWindow = static_cast<int>(forWindow(window));
    } else if (const auto forMonitor = lookup::GetDpiForMonitor(); forMonitor && window) {
        // The monitor is asked only where the window cannot be: a program aware of each monitor is
        // told the scale the user set for it, which the window takes.
        UINT x = 0, y = 0;
        if (SUCCEEDED(forMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), MDT_EFFECTIVE_DPI, &x, &y))) {
            ofMonitor = static_cast<int>(y);
        }
    }
    return platform::windowScale(ofWindow, ofMonitor, systemDpi());
}

bool scaleFrameWithMonitor(HWND window)
{
    const auto awarenessOf = lookup::GetWindowDpiAwarenessContext();
    const auto same = lookup::AreDpiAwarenessContextsEqual();
    const auto enable = lookup::EnableNonClientDpiScaling();
    // The second per-monitor awareness scales every frame, and turns the request down.
    if (awarenessOf && same && same(awarenessOf(window), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return true;
    return enable && enable(window);
}

platform::Size designFrame(DWORD style, DWORD exStyle)
{
    platform::Size frame;
    if (frameForDpi(style, exStyle, platform::kDesignDpi, frame)) return frame;
    // Older systems tell the frame only at their own scale; scaled down from there, it is as near
    // as they can say.
    const platform::Size system = systemFrame(style, exStyle);
    const int dpi = systemDpi();
    return {MulDiv(system.width, platform::kDesignDpi, dpi), MulDiv(system.height, platform::kDesignDpi, dpi)};
}

platform::Size frameAt(DWORD style, DWORD exStyle, int dpi, bool followsMonitor)
{
    platform::Size frame;
    if (followsMonitor && frameForDpi(style, exStyle, dpi, frame)) return frame;
    return systemFrame(style, exStyle);
}

LOGFONTW defaultFont(int dpi)
{
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    // The stock font is made for the system's scale.
    font.lfHeight = MulDiv(font.lfHeight, dpi, systemDpi());
    return font;
}

}  // namespace win32
