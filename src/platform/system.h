// Facts about the machine that decide where the program keeps its files.
#pragma once

#include "text/text.h"

namespace platform {

using text::Text;

class System {
public:
    virtual ~System() = default;

    virtual Text windowsFolder() = 0;  // "C:\Windows", without a trailing backslash
    virtual bool isFixedDrive(char letter) = 0;
    virtual Text localAppDataFolder() = 0;
    // A new, uniquely named empty file in the user's temporary folder; empty text on failure.
    virtual Text newTempFile() = 0;
};

}  // namespace platform
