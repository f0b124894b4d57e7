// The fifteen pieces of the music pack: our own arrangements of public-domain melodies.
#pragma once

#include <vector>

#include "midi.h"

namespace packmaker {

// In the order of the archive, which sorts the names as text ("MUSIC1", "MUSIC10", ... "MUSIC9").
std::vector<Tune> musicPackTunes();

}  // namespace packmaker
