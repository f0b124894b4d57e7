// The program's entry: the Win32 facilities are made here and handed to the portable start-up.
#include <windows.h>
#include <commctrl.h>

#include "app/lifecycle.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_media.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_window_runtime.h"
#include "ui/designs.h"

// The responsiveness benchmark builds the program once more with this at 0, to compare with.
#ifndef JINGX_PREVIEWS_AHEAD
#define JINGX_PREVIEWS_AHEAD 1
#endif

namespace {

using text::Text;

// Relative names resolve against the program's own folder, wherever it was started from.
void enterProgramFolder()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    const Text folder = text::folderOf(Text(path, length));
    if (!folder.empty()) SetCurrentDirectoryA(folder.c_str());
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    enterProgramFolder();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    win32::Win32WindowRuntime windows(instance,
                                      ui::windowDesigns(),
                                      JINGX_PREVIEWS_AHEAD ? win32::PreviewsAhead::Made
                                                           : win32::PreviewsAhead::NotMade);
    win32::Win32Files files;
    win32::Win32System system;
    win32::Win32Desktop desktop;
    win32::Win32Media media;
    win32::Win32Clock clock;
    return app::runApplication(windows, files, system, desktop, media, clock);
}
