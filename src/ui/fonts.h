#pragma once

#include "platform/window_design.h"

namespace ui {

// The small captions use the Song face at fixed pixel heights so they fit the tiny buttons.
inline constexpr platform::Font kSong9{"宋体", 9};
inline constexpr platform::Font kSong10{"宋体", 10};

}  // namespace ui
