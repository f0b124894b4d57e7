// A picture ready to paint, as the previews hand it to the window system: made at the size of the
// box that shows it, so that painting is a plain copy.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace text {

// Rows top-down, 4 bytes a pixel in the order B, G, R, A (A 255 throughout): the layout of a
// top-down 32-bit DIB.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra;

    bool empty() const noexcept { return width <= 0 || height <= 0; }
};

// Shared by every box that shows it and by the helper that made it; null is the empty box.
using Preview = std::shared_ptr<const Pixels>;

}  // namespace text
