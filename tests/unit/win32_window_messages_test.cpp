// What the real Win32 runtime's windows do with messages only a desktop sends: a move to a monitor
// of another scale, and the keyboard navigation that shows focus rectangles. Sent here by hand, as
// this one-monitor display at one scale never sends them.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "fakes/recorded_events.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_window_runtime.h"
#include "ui/designs.h"
#include "ui/main_window.h"

namespace mainwin = ui::mainwin;

namespace {

// Windows hides focus rectangles in a new window until the user navigates with the keyboard, and
// learns of that from the default handling of the key; the runtime answers Tab by the program's own
// rule instead, so it must tell the window itself. Wine keeps no such state, so what is checked is
// the request the window receives, through a hook of this thread.
class UiStateRequests {
public:
    UiStateRequests() { hook_ = SetWindowsHookExA(WH_CALLWNDPROC, record, nullptr, GetCurrentThreadId()); }
    ~UiStateRequests() { UnhookWindowsHookEx(hook_); }
    UiStateRequests(const UiStateRequests&) = delete;
    UiStateRequests& operator=(const UiStateRequests&) = delete;

    static inline std::vector<WPARAM> seen;

private:
    static LRESULT CALLBACK record(int code, WPARAM sent, LPARAM details)
    {
        const auto& message = *reinterpret_cast<CWPSTRUCT*>(details);
        if (code == HC_ACTION && message.message == WM_CHANGEUISTATE) seen.push_back(message.wParam);
        return CallNextHookEx(nullptr, code, sent, details);
    }

    HHOOK hook_;
};

class Win32WindowMessagesTest : public ::testing::Test {
protected:
    win32::Win32WindowRuntime windows{GetModuleHandleA(nullptr), ui::windowDesigns()};
    RecordedEvents events;
    HWND main = nullptr;

    void SetUp() override
    {
        windows.setEventSink(&events);
        ASSERT_TRUE(windows.loadWindow(ui::MainWindow));
        main = FindWindowW(win32::kTopWindowClass, win32::wide(mainwin::design.title).c_str());
        ASSERT_NE(main, nullptr);
    }
};

TEST_F(Win32WindowMessagesTest, AMoveToAnotherScaleTakesTheDesignsSizeThereAtTheSystemsPlace)
{
    // The client area is the design's at the scale, inside whatever frame the window has there.
    const auto expectDesignsClientAreaAt = [&](int dpi) {
        RECT client;
        GetClientRect(main, &client);
        const platform::Size frame = win32::designFrame(static_cast<DWORD>(GetWindowLongPtrW(main, GWL_STYLE)),
                                                        static_cast<DWORD>(GetWindowLongPtrW(main, GWL_EXSTYLE)));
        EXPECT_LE(std::abs(client.right - platform::scaled(mainwin::design.width - frame.width, dpi)), 1) << dpi;
        EXPECT_LE(std::abs(client.bottom - platform::scaled(mainwin::design.height - frame.height, dpi)), 1) << dpi;
    };
    constexpr int kNewDpi = 144;
    SIZE asked{};
    ASSERT_TRUE(SendMessageW(main, 0x02E4 /* WM_GETDPISCALEDSIZE */, kNewDpi, reinterpret_cast<LPARAM>(&asked)));
    const RECT suggested{300, 200, 300 + asked.cx, 200 + asked.cy};
    SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(kNewDpi, kNewDpi), reinterpret_cast<LPARAM>(&suggested));

    RECT now;
    GetWindowRect(main, &now);
    EXPECT_TRUE(EqualRect(&now, &suggested));
    expectDesignsClientAreaAt(kNewDpi);
    // And everything in it is laid out at the new scale.
    HWND music = GetDlgItem(main, mainwin::按钮8);
    RECT place;
    GetWindowRect(music, &place);
    MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, platform::scaled(278, kNewDpi));
    EXPECT_EQ(place.top, platform::scaled(82, kNewDpi));
    EXPECT_EQ(place.right - place.left, platform::scaled(6, kNewDpi));
    // The program hears of it, to have its previews made anew at the boxes' new sizes.
    EXPECT_EQ(events.count(ui::MainWindow, platform::kWindowItself, platform::Event::Rescaled), 1);
    EXPECT_GE(windows.pictureBoxSize(mainwin::图片框1).width, platform::scaled(182, kNewDpi) - 4);

    // A rectangle of the system's own making, as where the window is not asked first (before
    // Windows 10 1703): the old one scaled, frame and all. The window keeps its top left, which
    // keeps it on the monitor it was moved to, and takes the design's size there instead.
    const RECT linear{-500, 20, -500 + 400, 20 + 250};
    SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&linear));
    GetWindowRect(main, &now);
    EXPECT_EQ(now.left, linear.left);
    EXPECT_EQ(now.top, linear.top);
    expectDesignsClientAreaAt(120);

    windows.closeWindow(ui::MainWindow);
    windows.runEventLoop();
}

TEST_F(Win32WindowMessagesTest, TheFirstTabShowsTheFocusAndOtherKeysLeaveItAsItIs)
{
    HWND button = GetDlgItem(main, mainwin::按钮7);
    ASSERT_NE(button, nullptr);
    SetFocus(button);
    UiStateRequests requests;
    UiStateRequests::seen.clear();

    PostMessageW(button, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(button, WM_KEYDOWN, VK_TAB, 0);
    windows.closeWindow(ui::MainWindow);
    windows.runEventLoop();

    EXPECT_EQ(UiStateRequests::seen, std::vector<WPARAM>{MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS)});
    EXPECT_EQ(events.count(ui::MainWindow, mainwin::按钮7, platform::Event::TabKey), 1);
}

}  // namespace

#endif
