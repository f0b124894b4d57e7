#pragma once

#include "platform/system.h"

namespace win32 {

using text::Text;

class Win32System final : public platform::System {
public:
    Text windowsFolder() override;
    bool isFixedDrive(char letter) override;
    Text localAppDataFolder() override;
    Text newTempFile() override;
};

}  // namespace win32
