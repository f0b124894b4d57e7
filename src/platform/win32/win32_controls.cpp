#include "platform/win32/win32_controls.h"

#include <commctrl.h>

#include <string>

#include "platform/win32/win32_system_libraries.h"
#include "platform/win32/win32_window_runtime.h"

namespace win32 {

using platform::Align;
using platform::Event;

const wchar_t kTopWindowClass[] = L"JingxWindow";
const wchar_t kLabelClass[] = L"JingxLabel";
const wchar_t kClearLabelClass[] = L"JingxClearLabel";
const wchar_t kPictureBoxClass[] = L"JingxPictureBox";

UINT comeForwardMessage()
{
    // A number of its own, which the two programs agree on through its name.
    static const UINT message = RegisterWindowMessageW(L"JingxComeForward");
    return message;
}

namespace {

ControlState* stateOf(HWND hwnd)
{
    return reinterpret_cast<ControlState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void report(HWND hwnd, Event event)
{
    if (ControlState* state = stateOf(hwnd)) state->runtime->report(state->window, state->design->id, event);
}

// Messages common to the custom controls: the state pointer arrives with creation, captions repaint.
bool handleCommon(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return false;
    }
    case WM_SETTEXT:
        result = DefWindowProcW(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return true;
    case WM_ERASEBKGND:
        result = 1;  // painting covers the whole client area
        return true;
    default:
        return false;
    }
}

void fillGradient(HDC dc, const RECT& area, const platform::Gradient& shade)
{
    const int height = area.bottom - area.top;
    for (int row = 0; row < height; ++row) {
        HBRUSH brush = CreateSolidBrush(colourRef(platform::gradientRow(shade, row, height)));
        RECT line{area.left, area.top + row, area.right, area.top + row + 1};
        FillRect(dc, &line, brush);
        DeleteObject(brush);
    }
}

void drawCaption(HWND hwnd, HDC dc, const ControlState& state, RECT area)
{
    wchar_t text[1024];
    const int length = GetWindowTextW(hwnd, text, static_cast<int>(std::size(text)));
    if (length <= 0) return;
    UINT format = DT_NOPREFIX;
    switch (state.design->align) {
    case Align::Left:
        format |= DT_LEFT;
        break;
    case Align::Centre:
        format |= DT_CENTER;
        break;
    case Align::Right:
        format |= DT_RIGHT;
        break;
    }
    format |= state.design->wordWrap ? DT_WORDBREAK | DT_TOP : DT_SINGLELINE | DT_VCENTER;
    HGDIOBJ oldFont = SelectObject(dc, state.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colourRef(state.textColour));
    DrawTextW(dc, text, length, &area, format);
    SelectObject(dc, oldFont);
}

void paintLabel(HWND hwnd, HDC dc)
{
    const ControlState* state = stateOf(hwnd);
    if (!state) return;
    RECT area;
    GetClientRect(hwnd, &area);
    if (state->design->gradient) {
        fillGradient(dc, area, *state->design->gradient);
    } else {
        fillBackground(dc, area, state->design->background);
    }
    drawCaption(hwnd, dc, *state, area);
}

// Draws what the parent shows beneath this label, then only the text on top of it.
void paintClearLabel(HWND hwnd, HDC dc)
{
    const ControlState* state = stateOf(hwnd);
    if (!state) return;
    HWND parent = GetParent(hwnd);
    POINT origin{0, 0};
    MapWindowPoints(hwnd, parent, &origin, 1);
    POINT previous;
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
    RECT area;
    GetClientRect(hwnd, &area);
    drawCaption(hwnd, dc, *state, area);
}

// How a preview's pixels lie in memory, for the calls that copy them: 32-bit BGRA, rows top-down.
BITMAPINFO bgraBitmapInfo(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

void paintPictureBox(HWND hwnd, HDC dc)
{
    const ControlState* state = stateOf(hwnd);
    if (!state) return;
    RECT area;
    GetClientRect(hwnd, &area);
    if (!state->picture || state->picture->empty()) {
        fillBackground(dc, area, state->design->background);
        return;
    }
    const text::Pixels& picture = *state->picture;
    const BITMAPINFO info = bgraBitmapInfo(picture.width, picture.height);
    if (picture.width != area.right || picture.height != area.bottom) {
        // The box has just changed its size with the window's scale, and its preview at the new
        // size is on its way: a quick stretch of the old one stands in for it till then.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc,
                      0,
                      0,
                      area.right,
                      area.bottom,
                      0,
                      0,
                      picture.width,
                      picture.height,
                      picture.bgra.data(),
                      &info,
                      DIB_RGB_COLORS,
                      SRCCOPY);
        return;
    }
    // The preview was made at this size, so painting is a plain copy: the slide repaints a strip
    // of a box on every tick.
    SetDIBitsToDevice(dc,
                      0,
                      0,
                      static_cast<DWORD>(picture.width),
                      static_cast<DWORD>(picture.height),
                      0,
                      0,
                      0,
                      static_cast<UINT>(picture.height),
                      picture.bgra.data(),
                      &info,
                      DIB_RGB_COLORS);
}

template <void (*Paint)(HWND, HDC)>
bool handlePaint(HWND hwnd, UINT message, WPARAM wParam, LRESULT& result)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Paint(hwnd, dc);
        EndPaint(hwnd, &ps);
        result = 0;
        return true;
    }
    if (message == WM_PRINTCLIENT) {
        Paint(hwnd, reinterpret_cast<HDC>(wParam));
        result = 0;
        return true;
    }
    return false;
}

LRESULT CALLBACK labelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (handleCommon(hwnd, message, wParam, lParam, result)) return result;
    if (handlePaint<paintLabel>(hwnd, message, wParam, result)) return result;
    if (message == WM_LBUTTONDOWN) report(hwnd, Event::LeftPress);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK clearLabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (handleCommon(hwnd, message, wParam, lParam, result)) return result;
    if (handlePaint<paintClearLabel>(hwnd, message, wParam, result)) return result;
    // Only the text is drawn, so the pointer belongs to what lies beneath: a double-click on the
    // wallpaper box's caption still reaches the box.
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK pictureBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (handleCommon(hwnd, message, wParam, lParam, result)) return result;
    if (handlePaint<paintPictureBox>(hwnd, message, wParam, result)) return result;
    switch (message) {
    case WM_LBUTTONDBLCLK:
        report(hwnd, Event::DoubleClick);
        return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORBTN:
        // Controls placed inside a picture box talk to the window that owns the logic.
        return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK buttonMouseProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_MOUSEMOVE) report(hwnd, Event::PointerMove);
    // Buttons ask for double-clicks, so a quick second press arrives as one: a press all the same.
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) report(hwnd, Event::RightPress);
    return lookup::DefSubclassProc()(hwnd, message, wParam, lParam);
}

void registerClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc, UINT style)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

}  // namespace

void registerControlClasses(HINSTANCE instance)
{
    registerClass(instance, kLabelClass, labelProc, CS_HREDRAW | CS_VREDRAW);
    registerClass(instance, kClearLabelClass, clearLabelProc, CS_HREDRAW | CS_VREDRAW);
    registerClass(instance, kPictureBoxClass, pictureBoxProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
}

void watchButtonMouse(HWND button)
{
    const auto subclass = lookup::SetWindowSubclass();
    if (subclass && lookup::DefSubclassProc()) subclass(button, buttonMouseProc, 1, 0);
}

void drawWithoutVisualStyle(HWND control)
{
    // A class list that names no part of any style, as Windows documents it: a single space. An
    // empty one is taken as no list at all by some implementations, Wine's among them.
    if (const auto setTheme = lookup::SetWindowTheme()) setTheme(control, L" ", L" ");
}

void showNewPicture(HWND pictureBox)
{
    // The box clips its children, so its new picture does not reach the labels on it, which
    // show the old one beneath their text until they are drawn again.
    RedrawWindow(pictureBox, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void fillBackground(HDC dc, const RECT& area, platform::Colour colour)
{
    if (colour == platform::kSystemFace) {
        FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    HBRUSH brush = CreateSolidBrush(colourRef(colour));
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

COLORREF colourRef(platform::Colour colour)
{
    return colour == platform::kSystemFace ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(colour);
}

}  // namespace win32
