// The readers behind decodePicture, one per format, and what they share.
#pragma once

#include <cstdint>
#include <span>

#include "platform/codecs/picture_decoder.h"

namespace codecs::detail {

using ByteSpan = std::span<const std::uint8_t>;

Image readJpeg(ByteSpan bytes, int fitWidth, int fitHeight);
Image readPng(ByteSpan bytes);
Image readGif(ByteSpan bytes);
Image readBmp(ByteSpan bytes);

struct Bgra {
    std::uint8_t b, g, r, a;
};
inline constexpr Bgra kTransparent{255, 255, 255, 0};

// Whether a picture of this size may be made: both sides positive, at most kMaxPicturePixels.
bool fitsBound(std::int64_t width, std::int64_t height);

// Sizes the image, or leaves it untouched and says false when the size does not fit the bound.
// The pixels are all 0 (for readers that write every one of them), or `fill`. May throw
// std::bad_alloc.
bool allocate(Image& image, std::int64_t width, std::int64_t height);
bool allocate(Image& image, std::int64_t width, std::int64_t height, Bgra fill);

// Whites out the pixels with A = 0, as the Image contract promises.
void whitenTransparent(Image& image);

}  // namespace codecs::detail
