#include "codecs/box_scaler.h"

#include <algorithm>

#include "codecs/readers.h"

namespace codecs::detail {

// Positions are measured in units of 1 / (source size x target size) of a side, so that both a
// source pixel (target size units long) and a target pixel (source size units long) have whole
// lengths, and the share of a source pixel in a target pixel is the integer length of their
// overlap. A target pixel is the average of the source pixels under it, each weighted by how much
// of it lies there, which is what a halftone stretch approximates.
BoxScaler::BoxScaler(int sourceWidth, int sourceHeight, int width, int height)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight)
{
    const std::int64_t w = sourceWidth, wide = width;
    columns_.reserve(static_cast<std::size_t>(w + wide));  // each boundary of either kind adds one
    for (std::int64_t x = 0; x < w; ++x) {
        const std::int64_t from = x * wide, to = (x + 1) * wide;
        for (std::int64_t i = from / w; i < wide && i * w < to; ++i) {
            const std::int64_t overlap = std::min(to, (i + 1) * w) - std::max(from, i * w);
            columns_.push_back(
                {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(overlap)});
        }
    }
    colours_.resize(static_cast<std::size_t>(sourceWidth) * 3);
    columnSums_.assign(colours_.size(), 0);
    sums_.assign(static_cast<std::size_t>(width) * 3, 0);
    image_.width = width;
    image_.height = height;
    image_.bgra.assign(static_cast<std::size_t>(width) * height * 4, 255);
}

// Rows are summed at the source width first and reduced to the target width once per target row:
// a tall narrow source then costs its own pixels, not its rows times the target width.
void BoxScaler::addRow(const std::uint8_t* bgra)
{
    if (sourceRow_ >= sourceHeight_) return;
    // Over white: transparent parts show white, half-transparent ones lighter.
    for (std::size_t i = 0, k = 0; k < colours_.size(); i += 4, k += 3) {
        for (int c = 0; c < 3; ++c) colours_[k + c] = overWhite(bgra[i + c], bgra[i + 3]);
    }
    const std::int64_t h = sourceHeight_, high = image_.height;
    const std::int64_t from = sourceRow_ * high, to = (sourceRow_ + 1) * high;
    // A source row stretched over several target rows makes every one of them that it covers
    // whole the same: the first is computed, the others copied.
    const std::size_t stride = static_cast<std::size_t>(image_.width) * 4;
    std::int64_t wholeRow = -1;
    for (std::int64_t j = from / h; j < high && j * h < to; ++j) {
        const bool whole = j * h >= from && (j + 1) * h <= to;
        if (whole && wholeRow >= 0) {
            std::copy_n(image_.bgra.data() + wholeRow * stride, stride, image_.bgra.data() + j * stride);
            continue;
        }
        const auto overlap = static_cast<std::uint64_t>(std::min(to, (j + 1) * h) - std::max(from, j * h));
        for (std::size_t k = 0; k < colours_.size(); ++k) columnSums_[k] += overlap * colours_[k];
        if ((j + 1) * h <= to) {
            finishRow(j);
            if (whole) wholeRow = j;
        }
    }
    ++sourceRow_;
}

void BoxScaler::finishRow(std::int64_t targetRow)
{
    for (const Share& share : columns_) {
        const std::uint64_t* from = columnSums_.data() + std::size_t{share.source} * 3;
        std::uint64_t* to = sums_.data() + std::size_t{share.target} * 3;
        for (int c = 0; c < 3; ++c) to[c] += share.weight * from[c];
    }
    // Every target pixel gathers weights adding up to source width x source height.
    const std::uint64_t total = static_cast<std::uint64_t>(sourceWidth_) * static_cast<std::uint64_t>(sourceHeight_);
    std::uint8_t* out = image_.bgra.data() + static_cast<std::size_t>(targetRow) * image_.width * 4;
    for (std::size_t k = 0, i = 0; k < sums_.size(); k += 3, i += 4) {
        for (int c = 0; c < 3; ++c) out[i + c] = static_cast<std::uint8_t>((sums_[k + c] + total / 2) / total);
    }
    std::fill(sums_.begin(), sums_.end(), 0);
    std::fill(columnSums_.begin(), columnSums_.end(), 0);
}

}  // namespace codecs::detail
