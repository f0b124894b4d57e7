// The system's tick count.
#pragma once

#include <windows.h>

#include "platform/clock.h"

namespace win32 {

class Win32Clock final : public platform::Clock {
public:
    std::uint32_t tickCount() override { return GetTickCount(); }
    void pause(std::uint32_t milliseconds) override { Sleep(milliseconds); }
};

}  // namespace win32
