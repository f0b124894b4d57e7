// The media interface of winmm.dll. It is loaded from the system folder the first time it is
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
};

}  // namespace win32
