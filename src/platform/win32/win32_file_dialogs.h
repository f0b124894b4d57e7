// The system's open-file dialogs, spoken to in UTF-16 and answered in the program's GBK text.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/window_runtime.h"

namespace win32 {

// One existing file; the dialog starts with the given name in its file-name box. Nothing when
// cancelled.
std::optional<text::Text> openOneFile(HWND owner, const platform::FileDialogSettings& settings,
                                      const text::Text& startName);
// Several existing files, in the order the dialog gives them; none when cancelled or when their
// names take more than 61,440 bytes.
text::TextList openFiles(HWND owner, const platform::FileDialogSettings& settings);

}  // namespace win32
