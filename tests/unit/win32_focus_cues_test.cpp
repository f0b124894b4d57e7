// Focus rectangles on the real Win32 runtime. Windows hides them in a new window until the user
// navigates with the keyboard, and learns of that from the default handling of the key; the
// runtime answers Tab by the program's own rule instead, so it must tell the window itself. Wine
// keeps no such state, so what is checked is the request the window receives, through a hook of
// this thread.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "fakes/recorded_events.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_window_runtime.h"
#include "ui/designs.h"
#include "ui/main_window.h"

namespace mainwin = ui::mainwin;

namespace {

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

TEST(Win32FocusCuesTest, TheFirstTabShowsTheFocusAndOtherKeysLeaveItAsItIs)
{
    win32::Win32WindowRuntime windows(GetModuleHandleA(nullptr), ui::windowDesigns());
    RecordedEvents events;
    windows.setEventSink(&events);
    ASSERT_TRUE(windows.loadWindow(ui::MainWindow));
    HWND main = FindWindowW(win32::kTopWindowClass, win32::wide(mainwin::design.title).c_str());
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
