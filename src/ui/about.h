// The About window's handlers.
#pragma once

#include "state/app_state.h"

namespace ui {

void openAbout(state::App& app);
void aboutCreated(state::App& app);
void closeAbout(state::App& app);

}  // namespace ui
