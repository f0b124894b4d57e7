// The system's millisecond tick count: seeds for the random draws and fresh temporary names; and
// a pause.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since the system started, wrapping around after about 49.7 days.
    virtual std::uint32_t tickCount() = 0;
    // Lets the time pass, doing nothing else: for waiting out another program's short hold on a file.
    virtual void pause(std::uint32_t milliseconds) = 0;
};

}  // namespace platform
