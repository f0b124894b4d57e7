// The reference for the program's running cost: the least Win32 program that shows what the
// program shows while it rotates and slides. A window of the main window's size holds a framed
// 192 x 120 box with a bitmap of the box's inner size, and inside the box a second such box whose
// left edge moves one pixel every 30 ms from -192 to 191, then from -192 again; every 6 s both
// bitmaps are replaced by new ones.
#include <windows.h>

#include <cstdint>

namespace {

constexpr int kBoxWidth = 192, kBoxHeight = 120;
constexpr DWORD kFrame = WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE;  // the program's framed box
constexpr UINT_PTR kSlideTimer = 1, kPictureTimer = 2;

struct Box {
    HWND window = nullptr;
    HBITMAP picture = nullptr;
};

Box g_current, g_upcoming;
int g_left = 0;
int g_pictures = 0;

// A new box-sized picture: a gradient of another colour each time.
HBITMAP makePicture(HWND box)
{
    RECT inner;
    GetClientRect(box, &inner);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = inner.right;
    info.bmiHeader.biHeight = -inner.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!picture) return nullptr;
    const int tint = (g_pictures++ * 53) % 256;
    auto* pixel = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < inner.bottom; ++y) {
        for (int x = 0; x < inner.right; ++x) {
            *pixel++ =
                RGB(tint, (x * 255) / (inner.right ? inner.right : 1), (y * 255) / (inner.bottom ? inner.bottom : 1));
        }
    }
    return picture;
}

void showNewPicture(Box& box)
{
    HBITMAP old = box.picture;
    box.picture = makePicture(box.window);
    if (old) DeleteObject(old);
    InvalidateRect(box.window, nullptr, FALSE);
}

LRESULT CALLBACK boxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    const Box& box = hwnd == g_current.window ? g_current : g_upcoming;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ before = SelectObject(source, box.picture);
    BITMAP size{};
    GetObjectA(box.picture, sizeof size, &size);
    BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, before);
    DeleteDC(source);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kSlideTimer) {
            if (++g_left >= kBoxWidth) g_left = -kBoxWidth;
            SetWindowPos(g_upcoming.window, nullptr, g_left, -4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            showNewPicture(g_upcoming);
            showNewPicture(g_current);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "IdleWindow";
    RegisterClassA(&wc);
    wc.lpfnWndProc = boxProc;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = "IdleBox";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowA("IdleWindow",
                              "idle window",
                              WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                              CW_USEDEFAULT,
                              CW_USEDEFAULT,
                              297,
                              181,
                              nullptr,
                              nullptr,
                              instance,
                              nullptr);
    const DWORD childStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    g_current.window = CreateWindowExA(
        kFrame, "IdleBox", "", childStyle, 0, 0, kBoxWidth, kBoxHeight, hwnd, nullptr, instance, nullptr);
    g_upcoming.window = CreateWindowExA(
        kFrame, "IdleBox", "", childStyle, -4, -4, kBoxWidth, kBoxHeight, g_current.window, nullptr, instance, nullptr);
    showNewPicture(g_current);
    showNewPicture(g_upcoming);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetTimer(hwnd, kSlideTimer, 30, nullptr);
    SetTimer(hwnd, kPictureTimer, 6000, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    DeleteObject(g_current.picture);
    DeleteObject(g_upcoming.picture);
    return 0;
}
