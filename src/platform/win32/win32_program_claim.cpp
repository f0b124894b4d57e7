#include "platform/win32/win32_program_claim.h"

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_controls.h"

namespace win32 {

namespace {

// "Local\" is the namespace of the sign-in session: another user signed in at the same time has
// a mutex of this name of their own, and runs a program of their own.
constexpr wchar_t kClaimName[] = L"Local\\jingx-one-program";

}  // namespace

// The mutex is owned, not merely made: a program that has just let go may still hold the name
// open for a moment, and the owner of a mutex that ends without releasing it leaves it abandoned,
// which the next wait takes as free.
bool Win32ProgramClaim::claim()
{
    if (held_) return true;
    if (!mutex_) mutex_ = CreateMutexW(nullptr, FALSE, kClaimName);
    // A name this program cannot open is held by a program of the session it cannot see into.
    if (!mutex_) return false;
    const DWORD waited = WaitForSingleObject(mutex_, 0);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    return held_;
}

void Win32ProgramClaim::release()
{
    if (held_) ReleaseMutex(mutex_);
    held_ = false;
    if (mutex_) CloseHandle(mutex_);
    mutex_ = nullptr;
}

bool Win32ProgramClaim::bringForward(const Text& windowTitle)
{
    HWND window = FindWindowW(kTopWindowClass, wide(windowTitle).c_str());
    if (!window || !IsWindowVisible(window)) return false;
    // Windows lets a program bring a window to the front only while it may take the foreground:
    // this start may, as the program the user has just started, and hands that right on to the
    // running program, which then restores and raises its own window on its own thread. Posted:
    // the running program may be busy for a moment, applying a wallpaper.
    DWORD running = 0;
    GetWindowThreadProcessId(window, &running);
    AllowSetForegroundWindow(running);
    return PostMessageW(window, comeForwardMessage(), 0, 0) != 0;
}

}  // namespace win32
