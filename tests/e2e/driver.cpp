#include "driver.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "file_dialog.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_dpi.h"
#include "text/text.h"
#include "ui/designs.h"

using text::folderOf;
using text::Text;

namespace e2e {

namespace {

// The tests measure the program's windows in the screen's own pixels, as the program draws them;
// a program that says nothing about scaling would be shown coordinates scaled down to 96 DPI.
[[maybe_unused]] const bool dpiAware = SetProcessDPIAware() != 0;

struct Search {
    DWORD processId;
    const char* className;
    const char* title;
    HWND found;
};

BOOL CALLBACK matchTopWindow(HWND hwnd, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->processId) return TRUE;
    char text[256];
    if (search->className) {
        GetClassNameA(hwnd, text, sizeof text);
        if (lstrcmpiA(text, search->className) != 0) return TRUE;
    }
    if (search->title && (caption(hwnd) != search->title || !IsWindowVisible(hwnd))) return TRUE;
    search->found = hwnd;
    return FALSE;
}

struct ChildSearch {
    int id;
    HWND found;
};

BOOL CALLBACK matchChild(HWND hwnd, LPARAM data)
{
    auto* search = reinterpret_cast<ChildSearch*>(data);
    if (GetDlgCtrlID(hwnd) != search->id) return TRUE;
    search->found = hwnd;
    return FALSE;
}

BOOL CALLBACK collectMainWindow(HWND hwnd, LPARAM found)
{
    if (IsWindowVisible(hwnd) && caption(hwnd) == ui::designOf(ui::MainWindow).title) {
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(hwnd);
    }
    return TRUE;
}

POINT clientOrigin(HWND window)
{
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return origin;
}

}  // namespace

std::string builtProgram()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return folderOf(Text(path, length)) + "jingx.exe";
}

Program::Program(Start start, const std::string& path)
{
    std::string commandLine = "\"" + path + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(
            nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_)) {
        throw std::runtime_error("cannot start " + commandLine);
    }
    if (start == Start::WithoutWaiting) return;
    WaitForInputIdle(process_.hProcess, 10000);
    if (!waitForMainWindow()) throw std::runtime_error("the main window never showed");
}

bool Program::waitForMainWindow(std::chrono::milliseconds limit)
{
    return waitFor(
        "the main window", [&] { return (main_ = findWindow(ui::designOf(ui::MainWindow).title)) != nullptr; }, limit);
}

Program::~Program()
{
    if (running()) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND Program::findWindow(const char* title) const
{
    Search search{process_.dwProcessId, nullptr, title, nullptr};
    EnumWindows(matchTopWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND Program::tipWindow() const
{
    Search search{process_.dwProcessId, TOOLTIPS_CLASSA, nullptr, nullptr};
    EnumWindows(matchTopWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND Program::control(platform::ControlId id) const
{
    for (const platform::WindowDesign* design : ui::windowDesigns()) {
        HWND top = findWindow(design->title);
        if (!top) continue;
        ChildSearch search{id, nullptr};
        EnumChildWindows(top, matchChild, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
    }
    return nullptr;
}

int Program::dpi() const
{
    return win32::windowDpi(main_);
}

::testing::AssertionResult Program::hasScaledClientArea(HWND window, const platform::WindowDesign& design) const
{
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    const platform::Size frame = win32::designFrame(style, exStyle);
    const int width = scaled(design.width - frame.width), height = scaled(design.height - frame.height);
    RECT client;
    GetClientRect(window, &client);
    if (std::abs(client.right - width) > 1 || std::abs(client.bottom - height) > 1) {
        return ::testing::AssertionFailure() << "a client area of " << client.right << " x " << client.bottom
                                             << " where the design has " << width << " x " << height;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Program::holdsDesign(HWND window, const platform::WindowDesign& design) const
{
    RECT client;
    GetClientRect(window, &client);
    for (const platform::ControlDesign& row : design.controls) {
        if (row.parent != platform::kWindowItself || !platform::hasSurface(row.kind)) continue;
        const int right = scaled(row.left) + scaled(row.width);
        const int bottom = scaled(row.top) + scaled(row.height);
        if (right > client.right || bottom > client.bottom) {
            return ::testing::AssertionFailure() << row.name << " reaches " << right << ", " << bottom
                                                 << " in a client area of " << client.right << " x " << client.bottom;
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> Program::modules() const
{
    std::vector<std::string> paths;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process_.dwProcessId);
    if (snapshot == INVALID_HANDLE_VALUE) return paths;
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module)) {
        paths.push_back(win32::gbk(module.szExePath));
    }
    CloseHandle(snapshot);
    return paths;
}

bool Program::running() const
{
    return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

void Program::kill() const
{
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 10000);
}

bool Program::waitForExit(DWORD& exitCode, std::chrono::milliseconds limit) const
{
    if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(process_.hProcess, &exitCode) != 0;
}

void Program::click(HWND button) const
{
    SendMessageA(button, BM_CLICK, 0, 0);
}

void Program::press(HWND control) const
{
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
}

void Program::rightPress(HWND control) const
{
    PostMessageA(control, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    PostMessageA(control, WM_RBUTTONUP, 0, MAKELPARAM(2, 2));
}

void Program::key(HWND target, WPARAM virtualKey) const
{
    PostMessageA(target, WM_KEYDOWN, virtualKey, 1);
    PostMessageA(target, WM_KEYUP, virtualKey, 1 | 0xC0000000);
}

void Program::pointerMove(HWND control) const
{
    SendMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
}

void Program::doubleClick(HWND control) const
{
    PostMessageA(control, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
}

void Program::mouseDoubleClickAt(HWND window, POINT point) const
{
    ClientToScreen(window, &point);
    // Absolute places run from 0 to 65535 over the screen.
    const auto send = [&](DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof input);
    };
    // The pointer settles first, or the press may reach whatever it was over before.
    send(0);
    waitFor("the pointer to arrive", [&] {
        POINT at;
        GetCursorPos(&at);
        return at.x == point.x && at.y == point.y;
    });
    for (int click = 0; click < 2; ++click) {
        send(MOUSEEVENTF_LEFTDOWN);
        send(MOUSEEVENTF_LEFTUP);
    }
}

::testing::AssertionResult Program::chooseInFileDialog(const char* title, const std::string& path) const
{
    return chooseInFolder(title, {}, path);
}

::testing::AssertionResult Program::chooseInFolder(const char* title, const std::string& folder,
                                                   const std::string& names) const
{
    HWND dialog = nullptr;
    if (auto shown = waitFor(title, [&] { return (dialog = findWindow(title)) != nullptr; }); !shown) return shown;
    if (!folder.empty()) {
        if (!dialogs::typeAndOpen(dialog, folder)) {
            return ::testing::AssertionFailure() << "no file name box in " << title;
        }
        // Gone there, the dialog empties the box.
        if (GetWindowTextLengthW(dialogs::fileNameBox(dialog)) != 0) {
            return ::testing::AssertionFailure() << "the dialog did not go to " << folder;
        }
    }
    if (!dialogs::typeAndOpen(dialog, names)) return ::testing::AssertionFailure() << "no file name box in " << title;
    return waitFor("the dialog to close", [&] { return !IsWindow(dialog); });
}

HWND Program::focus() const
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(process_.dwThreadId, &info);
    return info.hwndFocus;
}

std::vector<HWND> mainWindowsShown()
{
    std::vector<HWND> shown;
    EnumWindows(collectMainWindow, reinterpret_cast<LPARAM>(&shown));
    return shown;
}

RECT placeInParent(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string caption(HWND window)
{
    return win32::gbk(wideCaption(window));
}

std::wstring wideCaption(HWND window)
{
    wchar_t text[1024];
    const int length = GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return std::wstring(text, length > 0 ? length : 0);
}

COLORREF screenPixel(HWND window, int x, int y)
{
    const POINT origin = clientOrigin(window);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, origin.x + x, origin.y + y);
    ReleaseDC(nullptr, screen);
    return colour;
}

std::vector<COLORREF> clientPixels(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    const POINT origin = clientOrigin(window);
    std::vector<COLORREF> pixels;
    HDC screen = GetDC(nullptr);
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(screen, origin.x + x, origin.y + y));
    }
    ReleaseDC(nullptr, screen);
    return pixels;
}

int countPixelsNear(HWND window, COLORREF colour, int tolerance)
{
    RECT client;
    GetClientRect(window, &client);
    const POINT origin = clientOrigin(window);
    HDC screen = GetDC(nullptr);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            const COLORREF seen = GetPixel(screen, origin.x + x, origin.y + y);
            if (std::abs(GetRValue(seen) - GetRValue(colour)) <= tolerance &&
                std::abs(GetGValue(seen) - GetGValue(colour)) <= tolerance &&
                std::abs(GetBValue(seen) - GetBValue(colour)) <= tolerance) {
                ++count;
            }
        }
    }
    ReleaseDC(nullptr, screen);
    return count;
}

int captionPixels(HWND button)
{
    const std::string text = caption(button);
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const std::vector<COLORREF> with = clientPixels(button);
    SendMessageW(button, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const auto changedPixels = [&] {
        const std::vector<COLORREF> without = clientPixels(button);
        int changed = 0;
        for (std::size_t i = 0; i < with.size() && i < without.size(); ++i) {
            const COLORREF a = with[i], b = without[i];
            if (std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                    std::abs(GetBValue(a) - GetBValue(b)) >
                150)
                ++changed;
        }
        return changed;
    };
    // The program paints in a process of its own, and what it draws reaches the screen in its own
    // time, later on a busy machine: the caption counts once its going shows.
    int changed = 0;
    waitFor("the caption to go from the screen", [&] { return (changed = changedPixels()) >= 4; });
    SendMessageW(button, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(win32::wide(text).c_str()));
    return changed;
}

}  // namespace e2e
