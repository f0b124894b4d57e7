// The system's open-file dialogs, worked from outside as a user works them: by typing into the
// file-name box and pressing Open.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/wide_text.h"

namespace dialogs {

// The box the file name is typed into: a combo box's edit in the Explorer-style dialog, a plain
// edit in the older one.
inline HWND fileNameBox(HWND dialog)
{
    HWND box = GetDlgItem(dialog, 0x47C);
    return box ? box : GetDlgItem(dialog, 0x480);
}

// Types the text, GBK as the program's, into the file-name box and presses Open, as Enter would,
// and returns once the dialog has done what that asks: gone to the folder typed, or closed. False
// when the dialog has no such box, or is still busy with it after five seconds (a message box of its
// own waits for an answer, say).
inline bool typeAndOpen(HWND dialog, const std::string& text)
{
    HWND box = fileNameBox(dialog);
    if (!box) return false;
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(win32::wide(text).c_str()));
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(dialog, WM_COMMAND, IDOK, 0, SMTO_NORMAL, 5000, &ignored) != 0;
}

}  // namespace dialogs
