// The fast timer 时钟2: it slides the upcoming picture across the current one and, whenever a
// piece of music has ended, lets the music control start the next. "1" switches it off and on.
#pragma once

#include "state/app_state.h"

namespace pictures {

// The fast timer's period in milliseconds while it runs: the one it starts with.
int slidePeriod();

void fastTick(state::App& app);
void toggleSlide(state::App& app);

}  // namespace pictures
