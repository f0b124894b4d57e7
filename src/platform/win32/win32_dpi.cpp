#include "platform/win32/win32_dpi.h"

#include "platform/window_design.h"

namespace win32 {

namespace {

template <typename Function>
Function user32(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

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
    static const auto forWindow = user32<GetDpiForWindowFunction>("GetDpiForWindow");
    const int dpi = forWindow && window ? static_cast<int>(forWindow(window)) : 0;
    return dpi > 0 ? dpi : systemDpi();
}

SIZE frameSize(DWORD style, DWORD exStyle, int dpi)
{
    static const auto forDpi = user32<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    RECT rect{0, 0, 0, 0};
    if (forDpi && forDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
        return {rect.right - rect.left, rect.bottom - rect.top};
    }
    // Without the per-scale function every frame is drawn at the system's scale; scaled from
    // there, it is as near as the system can tell.
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    const int system = systemDpi();
    return {MulDiv(rect.right - rect.left, dpi, system), MulDiv(rect.bottom - rect.top, dpi, system)};
}

SIZE outerSize(SIZE client, DWORD style, DWORD exStyle, int dpi)
{
    const SIZE frame = frameSize(style, exStyle, dpi);
    return {client.cx + frame.cx, client.cy + frame.cy};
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
