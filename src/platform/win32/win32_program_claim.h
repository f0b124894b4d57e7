// The session's claim as a named mutex in the session's own namespace, and the running program's
// window found by its class among the windows of the session's desktop.
#pragma once

#include <windows.h>

#include "platform/program_claim.h"

namespace win32 {

using text::Text;

class Win32ProgramClaim final : public platform::ProgramClaim {
public:
    Win32ProgramClaim() = default;
    ~Win32ProgramClaim() override { release(); }
    Win32ProgramClaim(const Win32ProgramClaim&) = delete;
    Win32ProgramClaim& operator=(const Win32ProgramClaim&) = delete;

    // A mutex belongs to a thread: the thread that claims is the one that releases.
    bool claim() override;
    void release() override;
    bool bringForward(const Text& windowTitle) override;

private:
    HANDLE mutex_ = nullptr;
    bool held_ = false;
};

}  // namespace win32
