// One program per user session: the first to start claims the session, and a later start hands
// over to it instead of working on the same folders beside it.
#pragma once

#include "text/text.h"

namespace platform {

using text::Text;

class ProgramClaim {
public:
    virtual ~ProgramClaim() = default;  // lets go of a claim still held

    // True when this program holds the session's claim: it held it already, or no other program
    // of the session holds it and this one now does. A program that ends in any way, killed too,
    // lets go of it.
    virtual bool claim() = 0;
    virtual void release() = 0;  // for the next program of the session; nothing when not held
    // Brings the shown top-level window of this title of the session's program to the front,
    // restored when minimised; false when no such window is shown (that program is still starting,
    // or already closing).
    virtual bool bringForward(const Text& windowTitle) = 0;
};

}  // namespace platform
