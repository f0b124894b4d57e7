// The window runtime's contract, on the recording runtime the logic tests use and, under Wine, on
// the real Win32 one, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <memory>

#include "fakes/fake_window_runtime.h"
#include "fakes/recorded_events.h"
#include "ui/about_window.h"
#include "ui/designs.h"
#include "ui/main_window.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/win32_window_runtime.h"
#endif

namespace mainwin = ui::mainwin;
namespace aboutwin = ui::aboutwin;

namespace {

using platform::Event;
using platform::kWindowItself;

struct RuntimeMaker {
    const char* name;
    std::unique_ptr<platform::WindowRuntime> (*make)();
};

const RuntimeMaker kMakers[] = {
    {"fake", [] { return std::unique_ptr<platform::WindowRuntime>(std::make_unique<FakeWindowRuntime>()); }},
#ifdef _WIN32
    {"win32",
     [] {
         return std::unique_ptr<platform::WindowRuntime>(
             std::make_unique<win32::Win32WindowRuntime>(GetModuleHandleA(nullptr), ui::windowDesigns()));
     }},
#endif
};

class WindowRuntimeTest : public ::testing::TestWithParam<RuntimeMaker> {
protected:
    std::unique_ptr<platform::WindowRuntime> runtime = GetParam().make();
    RecordedEvents events;

    void SetUp() override { runtime->setEventSink(&events); }
    long created(platform::WindowId window) const { return events.count(window, kWindowItself, Event::Created); }
    long destroyed(platform::WindowId window) const { return events.count(window, kWindowItself, Event::Destroying); }
    // Closes the window and lets the loop carry it out; the loop ends with the last window.
    void close(platform::WindowId window)
    {
        runtime->closeWindow(window);
        runtime->runEventLoop();
    }
};

TEST_P(WindowRuntimeTest, ALoadedWindowLivesUntilTheLoopClosesItAndComesBackAnew)
{
    ASSERT_TRUE(runtime->loadWindow(ui::AboutWindow));
    EXPECT_TRUE(runtime->loadWindow(ui::AboutWindow));  // only brought forward
    EXPECT_EQ(created(ui::AboutWindow), 1);
    runtime->moveWindow(ui::AboutWindow, {15, 25});
    EXPECT_EQ(runtime->windowPosition(ui::AboutWindow).x, 15);
    EXPECT_EQ(runtime->windowPosition(ui::AboutWindow).y, 25);

    runtime->closeWindow(ui::AboutWindow);
    EXPECT_EQ(destroyed(ui::AboutWindow), 0);  // not inside the asking handler
    runtime->runEventLoop();
    EXPECT_EQ(destroyed(ui::AboutWindow), 1);

    ASSERT_TRUE(runtime->loadWindow(ui::AboutWindow));
    EXPECT_EQ(created(ui::AboutWindow), 2);
    close(ui::AboutWindow);
    EXPECT_EQ(destroyed(ui::AboutWindow), 2);
}

TEST_P(WindowRuntimeTest, TabPagesShowTheirControlsAndClampToTheFirstAndTheLast)
{
    ASSERT_TRUE(runtime->loadWindow(ui::AboutWindow));
    EXPECT_FALSE(runtime->isVisible(aboutwin::标签1));  // the first page is empty
    EXPECT_FALSE(runtime->isVisible(aboutwin::标签4));
    const struct {
        int page;
        bool usage, maker;
    } cases[] = {{1, true, false}, {99, false, true}, {-3, false, false}, {aboutwin::kMakerPage, false, true}};
    for (const auto& c : cases) {
        runtime->setTabPage(aboutwin::选择夹1, c.page);
        EXPECT_EQ(runtime->isVisible(aboutwin::标签1), c.usage) << c.page;
        EXPECT_EQ(runtime->isVisible(aboutwin::标签4), c.maker) << c.page;
    }
    close(ui::AboutWindow);
}

TEST_P(WindowRuntimeTest, PropertiesStartFromTheDesign)
{
    ASSERT_TRUE(runtime->loadWindow(ui::MainWindow));
    EXPECT_EQ(runtime->timerPeriod(mainwin::时钟2), 30);
    EXPECT_EQ(runtime->timerPeriod(mainwin::时钟1), 0);
    runtime->setTimerPeriod(mainwin::时钟1, -5);
    EXPECT_EQ(runtime->timerPeriod(mainwin::时钟1), 0);
    runtime->setTimerPeriod(mainwin::时钟1, 6000);
    EXPECT_EQ(runtime->timerPeriod(mainwin::时钟1), 6000);

    EXPECT_FALSE(runtime->isVisible(mainwin::按钮5));
    EXPECT_TRUE(runtime->isVisible(mainwin::图片框2));
    runtime->setVisible(mainwin::按钮5, true);
    runtime->setVisible(mainwin::图片框2, false);
    EXPECT_TRUE(runtime->isVisible(mainwin::按钮5));
    EXPECT_FALSE(runtime->isVisible(mainwin::图片框2));

    EXPECT_EQ(runtime->caption(mainwin::按钮7), "1");
    runtime->setCaption(mainwin::按钮7, "");
    EXPECT_EQ(runtime->caption(mainwin::按钮7), "");
    runtime->setCaption(mainwin::标签1, "3－1 海.jpg");
    EXPECT_EQ(runtime->caption(mainwin::标签1), "3－1 海.jpg");
    close(ui::MainWindow);
    EXPECT_EQ(destroyed(ui::MainWindow), 1);
}

INSTANTIATE_TEST_SUITE_P(All, WindowRuntimeTest, ::testing::ValuesIn(kMakers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
