#pragma once

#include "app/app.h"

// A blue balloon tip centred below the control, in the program's one shared tip window.
void showHoverTip(App& app, platform::ControlId control, const Text& text);
