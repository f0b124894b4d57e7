#include "platform/codecs/picture_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "platform/codecs/box_scaler.h"
#include "platform/codecs/readers.h"

namespace codecs {

namespace detail {

bool fitsBound(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels &&
           width * height <= kMaxPicturePixels;
}

bool allocate(Image& image, std::int64_t width, std::int64_t height)
{
    if (!fitsBound(width, height))
        return false;
    image.bgra.resize(static_cast<std::size_t>(width * height) * 4);
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return true;
}

bool allocate(Image& image, std::int64_t width, std::int64_t height, Bgra fill)
{
    if (!allocate(image, width, height))
        return false;
    // One pixel, then copies of what is already there, doubling: memcpy speed for any pattern.
    std::uint8_t* p = image.bgra.data();
    const std::uint8_t first[4] = {fill.b, fill.g, fill.r, fill.a};
    std::memcpy(p, first, 4);
    for (std::size_t done = 4, total = image.bgra.size(); done < total;) {
        const std::size_t n = std::min(done, total - done);
        std::memcpy(p + done, p, n);
        done += n;
    }
    return true;
}

void whitenTransparent(Image& image)
{
    for (std::size_t i = 0; i + 3 < image.bgra.size(); i += 4) {
        if (image.bgra[i + 3] == 0) {
            image.bgra[i] = 255;
            image.bgra[i + 1] = 255;
            image.bgra[i + 2] = 255;
        }
    }
}

}  // namespace detail

namespace {

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic)
{
    return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

constexpr std::array<std::uint8_t, 3> kJpegMagic{0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 8> kPngMagic{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 4> kGifMagic{'G', 'I', 'F', '8'};
constexpr std::array<std::uint8_t, 2> kBmpMagic{'B', 'M'};

}  // namespace

Image decodePicture(std::span<const std::uint8_t> bytes, int fitWidth, int fitHeight)
{
    // Every size is checked before it is allocated, so running out of memory here means the machine
    // is short of it, not that the file lies; an empty picture is the quiet answer either way.
    try {
        if (startsWith(bytes, kJpegMagic))
            return detail::readJpeg(bytes, fitWidth, fitHeight);
        if (startsWith(bytes, kPngMagic))
            return detail::readPng(bytes);
        if (startsWith(bytes, kGifMagic))
            return detail::readGif(bytes);
        if (startsWith(bytes, kBmpMagic))
            return detail::readBmp(bytes);
    } catch (const std::bad_alloc&) {
    }
    return {};
}

Image decodePreview(std::span<const std::uint8_t> bytes, int width, int height)
{
    if (!detail::fitsBound(width, height))
        return {};
    try {
        const Image picture = decodePicture(bytes, width, height);
        if (picture.empty())
            return {};
        detail::BoxScaler scaler(picture.width, picture.height, width, height);
        const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
        for (int y = 0; y < picture.height; ++y)
            scaler.addRow(picture.bgra.data() + y * stride);
        return scaler.take();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace codecs
