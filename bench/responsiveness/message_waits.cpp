// Asks the running program's main window to answer a message every 10 ms, from outside, and says
// how long its answers kept us waiting: the longest wait and how many waits passed 100 ms. With
// "steps", it first switches the program to manual stepping and clicks "上" once every two
// seconds, each click a message the window answers in turn. Prints the longest wait in
// milliseconds, the number of waits over 100 ms and the number of messages.
//   message_waits rotation <seconds>
//   message_waits steps <clicks>
//   message_waits close                 closes the window as its close box would
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "ui/main_window.h"

namespace mainwin = ui::mainwin;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr auto kPace = 10ms;
constexpr auto kTooLong = 100ms;
constexpr auto kBetweenClicks = 2s;

struct Waits {
    Clock::duration longest{};
    int tooLong = 0;
    int asked = 0;
};

// One message, sent and answered; how long that took.
Clock::duration answerTime(HWND window)
{
    const auto sent = Clock::now();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
    return Clock::now() - sent;
}

// Keeps asking until the time given; a slow answer delays the next question, as it would delay
// whatever the user did next.
void askUntil(HWND window, Clock::time_point end, Waits& waits)
{
    for (auto next = Clock::now(); next < end; next += kPace) {
        std::this_thread::sleep_until(next);
        const auto waited = answerTime(window);
        waits.longest = std::max(waits.longest, waited);
        if (waited > kTooLong) ++waits.tooLong;
        ++waits.asked;
        next = std::max(next, Clock::now() - kPace);
    }
}

void click(HWND main, platform::ControlId button)
{
    PostMessageA(GetDlgItem(main, button), BM_CLICK, 0, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: message_waits rotation <seconds> | steps <clicks> | close\n", stderr);
        return 2;
    }
    HWND main = FindWindowA(nullptr, "青禾工坊——景匣");
    if (!main) {
        std::fputs("message_waits: the program's window is not there\n", stderr);
        return 1;
    }
    const std::string what = argv[1];
    if (what == "close") return PostMessageA(main, WM_CLOSE, 0, 0) ? 0 : 1;
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    Waits waits;
    if (what == "rotation") {
        askUntil(main, Clock::now() + std::chrono::seconds(count), waits);
    } else if (what == "steps") {
        click(main, mainwin::按钮4);
        askUntil(main, Clock::now() + kBetweenClicks, waits);
        for (int clicked = 0; clicked < count; ++clicked) {
            click(main, mainwin::按钮5);
            askUntil(main, Clock::now() + kBetweenClicks, waits);
        }
    } else {
        return 2;
    }
    std::printf("%lld %d %d\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(waits.longest).count()),
                waits.tooLong,
                waits.asked);
    return 0;
}
