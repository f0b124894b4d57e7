// A second start while the program runs, by a double-click too many or a start-up shortcut and a
// start by hand: it hands over to the running program and ends, and never works beside it.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <vector>

#include "driver.h"
#include "machine_files.h"
#include "ui/main_window.h"

namespace mainwin = ui::mainwin;

namespace {

using namespace e2e;
using namespace std::chrono_literals;

TEST(SecondStartTest, BringsTheRunningWindowBackWhileItsMusicGoesOnAndAStartAfterAClosingWorks)
{
    clearProgramFolders();
    Program first;
    HWND window = first.mainWindow();
    first.click(first.control(mainwin::按钮8));
    ASSERT_TRUE(waitFor("the first piece", [&] { return caption(first.control(mainwin::透明标签1)) == "第1首"; }));
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(waitFor("the window minimised", [&] { return IsIconic(window) != FALSE; }));

    Program second(Program::Start::WithoutWaiting);
    DWORD exitCode = 1;
    ASSERT_TRUE(second.waitForExit(exitCode, 5s));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(waitFor("the first window restored", [&] { return IsIconic(window) == FALSE; }));
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_EQ(mainWindowsShown(), std::vector<HWND>{window});
    EXPECT_TRUE(first.running());
    EXPECT_EQ(caption(first.control(mainwin::透明标签1)), "第1首");
    EXPECT_EQ(caption(first.control(mainwin::按钮8)), "*");
    // The pack's fifteen pieces, and the mark of the program that plays from them.
    EXPECT_EQ(filesUnder("D:\\jingx\\yy").size(), 16u);

    // The next start comes while the first is still closing.
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    Program next;
    ASSERT_TRUE(first.waitForExit(exitCode));
    EXPECT_EQ(mainWindowsShown(), std::vector<HWND>{next.mainWindow()});
    clearProgramFolders();
}

TEST(SecondStartTest, TwoStartsAtOnceLeaveOneProgramThatUnpacksThePicturesAlone)
{
    clearProgramFolders();
    Program one(Program::Start::WithoutWaiting);
    Program other(Program::Start::WithoutWaiting);
    ASSERT_TRUE(waitFor("one of the two to end", [&] { return !one.running() || !other.running(); }));
    Program& ended = one.running() ? other : one;
    Program& running = one.running() ? one : other;
    DWORD exitCode = 1;
    ASSERT_TRUE(ended.waitForExit(exitCode));
    EXPECT_EQ(exitCode, 0u);
    ASSERT_TRUE(running.waitForMainWindow());
    EXPECT_EQ(mainWindowsShown(), std::vector<HWND>{running.mainWindow()});
    EXPECT_EQ(filesUnder("D:\\jingx\\tp").size(), 6u);
    EXPECT_EQ(namesIn("D:\\jingx"), std::vector<std::string>{"tp"});
    clearProgramFolders();
}

}  // namespace
