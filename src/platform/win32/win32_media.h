// The media interface of winmm.dll. Its functions are looked up by name the first time they are
// needed, so the program starts without the media libraries and merely plays nothing without them.
#pragma once

#include <windows.h>

#include "platform/media.h"

namespace win32 {

using text::Text;

class Win32Media final : public platform::Media {
public:
    std::uint32_t sendCommand(const Text& command) override;
    Text queryCommand(const Text& command) override;
    Text shortPathName(const Text& path) override;
    Text tempFolder() override;

private:
    using SendString = DWORD(WINAPI*)(LPCWSTR command, LPWSTR reply, UINT replyLength, HWND callback);
    using ShortPath = DWORD(WINAPI*)(LPCWSTR longPath, LPWSTR shortPath, DWORD length);

    SendString sendString();
    ShortPath shortPath();

    bool sendStringLooked_ = false;
    SendString sendString_ = nullptr;
    bool shortPathLooked_ = false;
    ShortPath shortPath_ = nullptr;
};

}  // namespace win32
