// Baseline JPEG encoding of an 8-bit RGB picture, in memory.
#pragma once

#include <cstdint>
#include <vector>

namespace packmaker {

std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height, int quality);

}  // namespace packmaker
