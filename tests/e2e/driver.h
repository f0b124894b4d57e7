// Starts jingx.exe and works it from outside, as a user and the system would: finds its windows,
// reads controls by their IDs, looks at pixels on the screen and sends input messages.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/window_design.h"

#include "wait.h"

namespace e2e {

using namespace std::chrono_literals;


// The jingx.exe that was built with the tests, beside them.
std::string builtProgram();

class Program {
public:
    // How a start is waited for: until the main window shows, as a user waits; or not at all, for a
    // start that is to be cut short or that should end by itself.
    enum class Start {
        UntilShown,
        WithoutWaiting
    };
    // Starts the program of that path, by default the one built with the tests.
    explicit Program(Start start = Start::UntilShown, const std::string& path = builtProgram());
    ~Program();  // ends it if a test left it running
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    HWND mainWindow() const { return main_; }
    // The full paths of the program's file and of every library loaded in its process now.
    std::vector<std::string> modules() const;
    // The display scale the program's windows are drawn at, and a design size or place at it.
    int dpi() const;
    int scaled(int designPixels) const { return platform::scaled(designPixels, dpi()); }
    // Whether the window's client area is the one its design has at 96 DPI, scaled.
    ::testing::AssertionResult hasScaledClientArea(HWND window, const platform::WindowDesign& design) const;
    // Whether the window's client area holds every control of its design, scaled.
    ::testing::AssertionResult holdsDesign(HWND window, const platform::WindowDesign& design) const;
    HWND findWindow(const char* title) const;    // a top-level window of this process
    HWND control(platform::ControlId id) const;  // searched through the whole window tree
    HWND tipWindow() const;

    bool waitForMainWindow(std::chrono::milliseconds limit = 20s);
    bool running() const;
    // Ends the process at once, as Task Manager or a power cut would, and waits until it is gone.
    void kill() const;
    // Waits for the process to end; its exit code, or nothing if it is still running.
    bool waitForExit(DWORD& exitCode, std::chrono::milliseconds limit = 10s) const;

    void click(HWND button) const;
    void press(HWND control) const;       // left button down only
    void rightPress(HWND control) const;  // posted, since the press may open a modal dialog
    void key(HWND target, WPARAM virtualKey) const;
    void pointerMove(HWND control) const;
    void doubleClick(HWND control) const;  // the message alone, at the control's top-left corner
    // A real double-click of the mouse at a point of a window's client area: the system decides
    // which window gets it.
    void mouseDoubleClickAt(HWND window, POINT point) const;
    // Waits for the program's open-file dialog with this title and chooses the path in it.
    ::testing::AssertionResult chooseInFileDialog(const char* title, const std::string& path) const;
    // The same, going to the folder first by typing it, then choosing the names typed next: quoted,
    // with spaces between them, when there are several.
    ::testing::AssertionResult chooseInFolder(const char* title, const std::string& folder,
                                              const std::string& names) const;
    HWND focus() const;

private:
    PROCESS_INFORMATION process_{};
    HWND main_ = nullptr;
};

// The shown main windows of every program on the desktop.
std::vector<HWND> mainWindowsShown();

// Places are relative to the parent's client area, sizes are outer sizes.
RECT placeInParent(HWND control);
// A window's text as the program holds it (GBK), read through the wide functions whatever the
// system's code page.
std::string caption(HWND window);
// The same as the system has it, apart from the program's own conversion.
std::wstring wideCaption(HWND window);
// The colour shown on the screen at a point of a window's client area.
COLORREF screenPixel(HWND window, int x, int y);
// The colours on the screen over a window's client area, row by row.
std::vector<COLORREF> clientPixels(HWND window);
// How many pixels of the client area are within a small distance of the colour.
int countPixelsNear(HWND window, COLORREF colour, int tolerance);
// How many pixels of a button change clearly on the screen when its caption is taken away: what
// shows of the caption.
int captionPixels(HWND button);

}  // namespace e2e
