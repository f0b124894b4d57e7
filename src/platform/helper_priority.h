// How a helper thread gives way to the window thread: it runs below the window thread's priority,
// so that a busy helper never makes the window wait for a turn, except while the window thread
// waits for the helper itself. Windows lifts a low-priority thread that holds what another waits
// for only when that is a lock it knows of; a wait on the helper's work is none.
#pragma once

namespace platform {

class HelperPriority {
public:
    virtual ~HelperPriority() = default;

    // Called by the helper itself, once, as it starts: from then on it runs below the normal
    // priority, unless it is lifted.
    virtual void lowerThisThread() = 0;
    // From the window thread, around a wait for the helper: at the normal priority while lifted.
    virtual void lift(bool lifted) = 0;
};

}  // namespace platform
