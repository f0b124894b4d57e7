// A clock that stands still unless a test moves it, or a pause does.
#pragma once

#include <vector>

#include "platform/clock.h"

class FakeClock final : public platform::Clock {
public:
    std::uint32_t now = 1000;
    std::vector<std::uint32_t> pauses;  // every pause, in order

    std::uint32_t tickCount() override { return now; }
    void pause(std::uint32_t milliseconds) override
    {
        pauses.push_back(milliseconds);
        now += milliseconds;
    }
};
