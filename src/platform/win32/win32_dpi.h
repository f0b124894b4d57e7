// The display scale of the program's windows. The manifest declares the program aware of each
// monitor's scale (falling back to the system's scale on older Windows), so Windows leaves the
// scaling to us: the designs are drawn for 96 DPI and everything is scaled from there. The
// functions that tell a window's own scale came with Windows 10 and are looked up at run time, so
// the program still starts on Windows 7, where the system's scale holds for every window.
#pragma once

#include <windows.h>

namespace win32 {

// The scale of the system, which every window has unless it sits on a monitor of another scale.
int systemDpi();
// The scale of the monitor a window is on.
int windowDpi(HWND window);
// The outer size of a window of this style whose client area is `client` at this scale.
SIZE outerSize(SIZE client, DWORD style, DWORD exStyle, int dpi);
// The frame of a window of this style at this scale: what its outer size adds to its client area.
SIZE frameSize(DWORD style, DWORD exStyle, int dpi);
// The system's font for dialogs and controls, as it is at this scale.
LOGFONTW defaultFont(int dpi);

}  // namespace win32
