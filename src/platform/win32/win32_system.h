#pragma once

#include "platform/system.h"

namespace win32 {

class Win32System final : public platform::System {
public:
    Text windowsFolder() override;
    bool isFixedDrive(char letter) override;
    Text localAppDataFolder() override;
    Text newTempFile() override;
};

}  // namespace win32
