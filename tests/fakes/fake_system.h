// A machine with a fixed D: drive and a Windows folder on C:, whose temporary folder is a folder of
// the test's drives.
#pragma once

#include "platform/system.h"

class FakeSystem final : public platform::System {
public:
    bool fixedD = true;
    text::Text temporaryFolder = "C:\\Temp";
    std::uint32_t session = 1;

    text::Text windowsFolder() override { return "C:\\WINDOWS"; }
    bool isFixedDrive(char letter) override { return letter == 'D' && fixedD; }
    text::Text localAppDataFolder() override { return "C:\\Users\\me\\AppData\\Local"; }
    text::Text tempFolder() override { return temporaryFolder; }
    std::uint32_t sessionId() override { return session; }
};
