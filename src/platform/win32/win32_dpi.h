// The display scale of the program's windows. The manifest declares the program aware of each
// monitor's scale (falling back to the system's scale on older Windows), so Windows leaves the
// scaling to us: the designs are drawn for 96 DPI and everything is scaled from there. The
// functions that tell a window's own scale came with Windows 10, and the one that tells a monitor's
// with Windows 8.1; they are looked up at run time, so the program still starts on Windows 7, where
// the system's scale holds for every window.
#pragma once

#include <windows.h>

#include "platform/window_geometry.h"

namespace win32 {

// The scale of the system, which every window has unless it sits on a monitor of another scale.
int systemDpi();
// The scale of the monitor a window is on, as the window itself has it where the system can tell
// (Windows 10 1607 and later), as the monitor's where it can tell that (Windows 8.1 and later).
int windowDpi(HWND window);

// Run while a top-level window is being made (WM_NCCREATE), the only moment the system allows it:
// has the system scale the window's frame with its monitor where it does not by itself, as under
// the first per-monitor awareness of Windows 8.1 and Windows 10 before 1703. True when the frame
// follows the monitor's scale from now on; false where it stays the system's.
bool scaleFrameWithMonitor(HWND window);

// The frame of a window of this style as a design's outer size holds it: drawn at 96 DPI.
platform::Size designFrame(DWORD style, DWORD exStyle);
// The frame the system draws around a window of this style on a monitor of this scale: scaled with
// the monitor when the frame follows it, the system's own otherwise.
platform::Size frameAt(DWORD style, DWORD exStyle, int dpi, bool followsMonitor);

// The system's font for dialogs and controls, as it is at this scale.
LOGFONTW defaultFont(int dpi);

}  // namespace win32
