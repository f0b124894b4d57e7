// Shrinks or stretches a picture to a given size while its rows arrive, keeping only a row of sums:
// a preview of a huge picture never holds more than the preview and a few rows of the source.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/picture_decoder.h"

namespace codecs::detail {

class BoxScaler {
public:
    // Both sizes positive; the target at most kMaxPicturePixels.
    BoxScaler(int sourceWidth, int sourceHeight, int width, int height);

    // The next source row, top row first, 4 bytes a pixel B, G, R, A.
    void addRow(const std::uint8_t* bgra);
    // The finished picture, once every source row is in.
    Image take() { return std::move(image_); }

private:
    // Every count here is below kMaxPicturePixels.
    struct Share {
        std::uint32_t source;  // source column
        std::uint32_t target;  // target column
        std::uint32_t weight;
    };

    void finishRow(std::int64_t targetRow);

    std::int64_t sourceWidth_, sourceHeight_;
    std::vector<Share> columns_;
    std::vector<std::uint8_t> colours_;      // the current source row over white, 3 bytes a pixel
    std::vector<std::uint64_t> columnSums_;  // the target row being filled, still at the source width
    std::vector<std::uint64_t> sums_;        // that row reduced to the target width
    std::int64_t sourceRow_ = 0;
    Image image_;
};

}  // namespace codecs::detail
