// The two content packs the program carries, as the ZIP archives they are.
#pragma once

#include <cstdint>
#include <span>

namespace packs {

// Six sample pictures, "tp/1.jpg" to "tp/6.jpg", after the folder entry "tp/".
std::span<const std::uint8_t> picturePackBytes();
// Fifteen MIDI pieces, "yy/MUSIC1.MID" to "yy/MUSIC15.MID", some of them named in lower case
// ("yy/MUSIC10.mid"), after the folder entry "yy/".
std::span<const std::uint8_t> musicPackBytes();

}  // namespace packs
