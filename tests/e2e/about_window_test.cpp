#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "driver.h"
#include "ui/about_window.h"
#include "ui/main_window.h"

namespace mainwin = ui::mainwin;
namespace aboutwin = ui::aboutwin;

namespace {

using namespace e2e;

class AboutWindowTest : public ::testing::Test {
protected:
    Program program;
    HWND main = program.mainWindow();

    HWND openAbout()
    {
        program.click(program.control(mainwin::按钮3));
        HWND about = nullptr;
        waitFor("the About window", [&] { return (about = program.findWindow("关于")) != nullptr; });
        return about;
    }
    int shownPage() { return static_cast<int>(SendMessageW(program.control(aboutwin::选择夹1), TCM_GETCURSEL, 0, 0)); }
};

// Runs again at other scales and in English.
using AboutWindowMainPath = AboutWindowTest;

TEST_F(AboutWindowMainPath, OpensOnTheMakerPageJustBelowTheMainWindow)
{
    HWND about = openAbout();
    ASSERT_NE(about, nullptr);
    RECT mainRect, aboutRect;
    GetWindowRect(main, &mainRect);
    GetWindowRect(about, &aboutRect);
    EXPECT_NEAR(aboutRect.left, mainRect.left, 1);
    EXPECT_NEAR(aboutRect.top, mainRect.top + program.scaled(183), 1);
    if (program.dpi() == platform::kDesignDpi) {
        EXPECT_EQ(aboutRect.right - aboutRect.left, 287);
        EXPECT_EQ(aboutRect.bottom - aboutRect.top, 133);
    }
    EXPECT_TRUE(program.hasScaledClientArea(about, aboutwin::design));
    EXPECT_EQ(shownPage(), 2);
    EXPECT_FALSE(GetWindowLongPtrW(about, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_NE(GetWindow(about, GW_OWNER), nullptr);  // owned windows stay out of the taskbar

    HWND tabs = program.control(aboutwin::选择夹1);
    ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    for (const auto& row : aboutwin::design.controls) {
        SCOPED_TRACE(row.name);
        HWND control = program.control(row.id);
        ASSERT_NE(control, nullptr);
        const RECT place = placeInParent(control);
        EXPECT_NEAR(place.left, program.scaled(row.left), 1);
        EXPECT_NEAR(place.top, program.scaled(row.top), 1);
        EXPECT_NEAR(place.right - place.left, program.scaled(row.width), 1);
        EXPECT_NEAR(place.bottom - place.top, program.scaled(row.height), 1);
        EXPECT_EQ(caption(control), row.kind == platform::ControlKind::TabControl ? "" : row.text);
        // Page controls show only with their page; the maker's page is the one shown.
        const bool shown = row.tabPage < 0 || row.tabPage == aboutwin::kMakerPage;
        EXPECT_EQ(IsWindowVisible(control) != FALSE, shown);
    }
    EXPECT_EQ(caption(program.control(aboutwin::标签1)),
              "  =================================\r\n"
              "  1、tp夹内的音乐不可更名” \r\n"
              "  2、tp夹内的图片不可少于3个\r\n"
              "  3、左框图双击选择，右框图双击变脸\r\n");
}

TEST_F(AboutWindowTest, SecondClickBringsItForwardOnTheMakerPageWhereverItWasMoved)
{
    HWND about = openAbout();
    ASSERT_NE(about, nullptr);
    SetWindowPos(about, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageW(program.control(aboutwin::选择夹1), TCM_SETCURSEL, 0, 0);
    SetForegroundWindow(main);
    EXPECT_EQ(openAbout(), about);
    EXPECT_EQ(shownPage(), 2);
    RECT rect;
    GetWindowRect(about, &rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_TRUE(waitFor(
        "About in the foreground", [&] { return GetForegroundWindow() == about; }));
}

TEST_F(AboutWindowTest, GoesAtTheLeftPressOnItsLabelOrAtEscAndTheProgramRunsOn)
{
    HWND about = openAbout();
    ASSERT_NE(about, nullptr);
    program.press(program.control(aboutwin::标签2));
    EXPECT_TRUE(waitFor(
        "About to close", [&] { return !IsWindow(about); }));

    about = openAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(shownPage(), 2);
    program.key(about, VK_ESCAPE);
    EXPECT_TRUE(waitFor(
        "About to close", [&] { return !IsWindow(about); }));
    EXPECT_TRUE(program.running());
    EXPECT_TRUE(IsWindow(main));
}

}  // namespace
