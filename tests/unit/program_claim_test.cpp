// The session claim's contract, on the fake the logic tests use and, under Wine, on the real
// named mutex and the real main window. Each program of the session is a thread of its own here,
// as each is a process of its own on a desktop: a mutex belongs to the thread that owns it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "contract_suite.h"
#include "fakes/fake_program_claim.h"
#include "ui/designs.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_program_claim.h"
#include "platform/win32/win32_window_runtime.h"
#endif

using text::Text;

namespace {

Text mainTitle()
{
    return ui::designOf(ui::MainWindow).title;
}

struct SessionUnderTest {
    std::function<std::unique_ptr<platform::ProgramClaim>()> newProgram;
    // Shows the program's main window, minimised or not, for as long as the result lives.
    std::function<std::shared_ptr<void>(bool minimised)> showMainWindow;
    std::function<bool()> mainWindowMinimised;
};

SessionUnderTest makeFake()
{
    auto session = std::make_shared<FakeSession>();
    return {[session] { return std::make_unique<FakeProgramClaim>(*session); },
            [session](bool minimised) {
                session->shownWindows[mainTitle()] = minimised;
                return std::shared_ptr<void>(nullptr, [session](void*) { session->shownWindows.erase(mainTitle()); });
            },
            [session] { return session->shownWindows.at(mainTitle()); }};
}

#ifdef _WIN32
HWND shownMainWindow()
{
    return FindWindowW(win32::kTopWindowClass, win32::wide(mainTitle()).c_str());
}

SessionUnderTest makeWin32()
{
    return {[] { return std::make_unique<win32::Win32ProgramClaim>(); },
            [](bool minimised) {
                auto windows =
                    std::make_shared<win32::Win32WindowRuntime>(GetModuleHandleA(nullptr), ui::windowDesigns());
                windows->loadWindow(ui::MainWindow);
                if (minimised) ShowWindow(shownMainWindow(), SW_MINIMIZE);
                return std::shared_ptr<void>(windows);
            },
            [] {
                // What was asked of the window without waiting is carried out as its messages are.
                MSG message;
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
                return IsIconic(shownMainWindow()) != FALSE;
            }};
}
#endif

using SessionMaker = Implementation<SessionUnderTest>;

class ProgramClaimTest : public ::testing::TestWithParam<SessionMaker> {
protected:
    SessionUnderTest session = GetParam().make();

    // Another program of the session starts, tries to claim it, and ends.
    bool anotherProgramClaims()
    {
        bool claimed = false;
        std::thread([&] { claimed = session.newProgram()->claim(); }).join();
        return claimed;
    }
};

TEST_P(ProgramClaimTest, OneProgramHoldsTheSessionUntilItLetsGoOrEnds)
{
    auto first = session.newProgram();
    ASSERT_TRUE(first->claim());
    EXPECT_TRUE(first->claim());  // held already
    EXPECT_FALSE(anotherProgramClaims());
    EXPECT_FALSE(anotherProgramClaims());

    first->release();
    EXPECT_TRUE(anotherProgramClaims());  // and lets go as it ends
    EXPECT_TRUE(first->claim());
    first.reset();
    EXPECT_TRUE(anotherProgramClaims());
}

TEST_P(ProgramClaimTest, BringsTheShownMainWindowForwardRestored)
{
    const auto program = session.newProgram();
    EXPECT_FALSE(program->bringForward(mainTitle()));
    {
        const auto shown = session.showMainWindow(true);
        EXPECT_FALSE(program->bringForward("关于"));  // another window of the program is not it
        EXPECT_TRUE(program->bringForward(mainTitle()));
        EXPECT_FALSE(session.mainWindowMinimised());
    }
    EXPECT_FALSE(program->bringForward(mainTitle()));
}

const SessionMaker kMakers[] = {
    {"fake", makeFake},
#ifdef _WIN32
    {"win32", makeWin32},
#endif
};

RUN_CONTRACT_SUITE(ProgramClaimTest, kMakers);

}  // namespace
