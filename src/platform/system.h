// Facts about the machine that decide where the program keeps its files.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace platform {

using text::Text;

class System {
public:
    virtual ~System() = default;

    virtual Text windowsFolder() = 0;  // "C:\Windows", without a trailing backslash
    virtual bool isFixedDrive(char letter) = 0;
    virtual Text localAppDataFolder() = 0;
    // The user's temporary folder, without a trailing backslash; empty when the system cannot say.
    virtual Text tempFolder() = 0;
    // The number of the sign-in session the program runs in: each user signed in at once has one.
    virtual std::uint32_t sessionId() = 0;
};

}  // namespace platform
