// The operating system's string-command media interface, and the helper a media player needs
// beside it: the short form of a path.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace platform {

using text::Text;

class Media {
public:
    virtual ~Media() = default;

    // Sends one command and asks for no reply; 0 means success.
    virtual std::uint32_t sendCommand(const Text& command) = 0;
    // Sends one command and gives back its reply, up to the first zero byte, whatever the result
    // code. When the interface writes no reply, the text is 255 spaces.
    virtual Text queryCommand(const Text& command) = 0;
    // The short (8.3) form of a path; empty when none comes back, as for a file that is not there
    // or a short form longer than 255 bytes.
    virtual Text shortPathName(const Text& path) = 0;
};

}  // namespace platform
