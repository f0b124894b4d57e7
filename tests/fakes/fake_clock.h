// A clock that stands still unless a test moves it.
#pragma once

#include "platform/clock.h"

class FakeClock final : public platform::Clock {
public:
    std::uint32_t now = 1000;
    std::uint32_t tickCount() override { return now; }
};
