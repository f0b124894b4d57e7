#pragma once

#include "platform/system.h"

namespace win32 {

using text::Text;

class Win32System final : public platform::System {
public:
    Text windowsFolder() override;
    bool isFixedDrive(char letter) override;
    Text localAppDataFolder() override;
    Text tempFolder() override;
    std::uint32_t sessionId() override;
};

}  // namespace win32
