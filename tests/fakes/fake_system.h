// A machine with a fixed D: drive and a Windows folder on C:, whose temporary files go to a
// folder of the test's drives.
#pragma once

#include "platform/files.h"
#include "platform/system.h"

class FakeSystem final : public platform::System {
public:
    explicit FakeSystem(platform::Files& files) : files_(files) {}

    bool fixedD = true;
    int tempFilesMade = 0;

    text::Text windowsFolder() override { return "C:\\WINDOWS"; }
    bool isFixedDrive(char letter) override { return letter == 'D' && fixedD; }
    text::Text localAppDataFolder() override { return "C:\\Users\\me\\AppData\\Local"; }
    text::Text newTempFile() override
    {
        files_.createFolder("C:\\Temp");
        const text::Text name = "C:\\Temp\\jgx" + text::intToText(++tempFilesMade) + ".tmp";
        return files_.writeFile(name, {}) ? name : text::Text();
    }

private:
    platform::Files& files_;
};
