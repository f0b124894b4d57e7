// Windows bitmaps, read by hand: the core (OS/2 1.x) header, BITMAPINFOHEADER and its V2 to V5
// extensions; 1, 2, 4 and 8 bits through a palette, 16, 24 and 32 bits direct; BI_RGB,
// BI_BITFIELDS, BI_ALPHABITFIELDS, BI_RLE8 and BI_RLE4. Every offset and length in the file is
// checked against the buffer before it is used: the file may have been cut short or made up.
#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "platform/codecs/readers.h"

namespace codecs::detail {

namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;
constexpr std::uint32_t kAlphaBitfields = 6;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

std::uint16_t le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// One colour channel of a 16- or 32-bit pixel, widened or narrowed to 8 bits.
class Channel {
public:
    Channel() = default;
    explicit Channel(std::uint32_t mask)
        : mask_(mask)
    {
        if (mask != 0) {
            shift_ = std::countr_zero(mask);
            bits_ = std::bit_width(mask >> shift_);
        }
    }

    bool present() const { return bits_ > 0; }

    std::uint8_t operator()(std::uint32_t pixel) const
    {
        if (bits_ == 0)
            return 0;
        const std::uint32_t value = (pixel & mask_) >> shift_;
        if (bits_ >= 8)
            return static_cast<std::uint8_t>(value >> (bits_ - 8));
        // 5 bits to 8 as 31 -> 255, not 248: full intensity stays full.
        const std::uint32_t top = (1u << bits_) - 1;
        return static_cast<std::uint8_t>((value * 255 + top / 2) / top);
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    int bits_ = 0;
};

struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    unsigned bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    Channel red, green, blue, alpha;
    // Indices past the palette the file gives show black.
    std::array<Bgra, 256> palette = [] {
        std::array<Bgra, 256> black;
        black.fill(Bgra{0, 0, 0, 255});
        return black;
    }();
    std::size_t pixelOffset = 0;
};

bool validCombination(const Layout& layout)
{
    switch (layout.compression) {
    case kRgb:
        return layout.bitsPerPixel == 1 || layout.bitsPerPixel == 2 || layout.bitsPerPixel == 4 ||
               layout.bitsPerPixel == 8 || layout.bitsPerPixel == 16 || layout.bitsPerPixel == 24 ||
               layout.bitsPerPixel == 32;
    case kBitfields:
    case kAlphaBitfields:
        return layout.bitsPerPixel == 16 || layout.bitsPerPixel == 32;
    // Windows defines no top-down run-length bitmap.
    case kRle8:
        return layout.bitsPerPixel == 8 && !layout.topDown;
    case kRle4:
        return layout.bitsPerPixel == 4 && !layout.topDown;
    default:
        return false;
    }
}

bool readHeaders(ByteSpan bytes, Layout& layout)
{
    if (bytes.size() < kFileHeaderSize + 4)
        return false;
    const std::uint8_t* b = bytes.data();
    const std::uint32_t headerSize = le32(b + 14);
    if ((headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) || headerSize > bytes.size() - kFileHeaderSize)
        return false;
    const bool core = headerSize == kCoreHeaderSize;
    std::size_t tablesAt = kFileHeaderSize + headerSize;  // masks after a plain info header, then the palette
    std::uint32_t coloursUsed = 0;

    if (core) {
        layout.width = le16(b + 18);
        layout.height = le16(b + 20);
        layout.bitsPerPixel = le16(b + 24);
    } else {
        layout.width = static_cast<std::int32_t>(le32(b + 18));
        const std::int64_t height = static_cast<std::int32_t>(le32(b + 22));
        layout.topDown = height < 0;
        layout.height = height < 0 ? -height : height;
        layout.bitsPerPixel = le16(b + 28);
        layout.compression = le32(b + 30);
        coloursUsed = le32(b + 46);
    }
    if (layout.width <= 0 || layout.height <= 0 || !validCombination(layout))
        return false;

    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
    if (layout.compression == kBitfields || layout.compression == kAlphaBitfields) {
        if (headerSize >= 52) {  // V2 and later carry the masks inside the header, V3 and later alpha too
            for (std::size_t i = 0; i < 3; ++i)
                masks[i] = le32(b + 54 + 4 * i);
            if (headerSize >= 56)
                masks[3] = le32(b + 66);
        } else {
            const std::size_t count = layout.compression == kAlphaBitfields ? 4 : 3;
            if (bytes.size() - tablesAt < 4 * count)
                return false;
            for (std::size_t i = 0; i < count; ++i)
                masks[i] = le32(b + tablesAt + 4 * i);
            tablesAt += 4 * count;
        }
    } else if (layout.bitsPerPixel == 16) {
        masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (layout.bitsPerPixel == 32) {
        masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};  // the fourth byte is padding, not alpha
    }
    layout.red = Channel(masks[0]);
    layout.green = Channel(masks[1]);
    layout.blue = Channel(masks[2]);
    layout.alpha = Channel(masks[3]);

    const std::uint32_t pixelOffset = le32(b + 10);
    if (pixelOffset < tablesAt || pixelOffset >= bytes.size())
        return false;
    layout.pixelOffset = pixelOffset;

    if (layout.bitsPerPixel <= 8) {
        // A count of 0 means all 2^bpp entries, yet some writers then store fewer: only what lies
        // between the headers and the pixels is read as palette.
        const std::size_t entrySize = core ? 3 : 4;
        const std::size_t most = std::size_t{1} << layout.bitsPerPixel;
        const std::size_t declared = coloursUsed == 0 ? most : std::min<std::size_t>(coloursUsed, most);
        const std::size_t count = std::min(declared, (pixelOffset - tablesAt) / entrySize);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* entry = b + tablesAt + i * entrySize;
            layout.palette[i] = Bgra{entry[0], entry[1], entry[2], 255};
        }
    }
    return true;
}

void put(Image& image, std::int64_t x, std::int64_t y, Bgra colour)
{
    std::uint8_t* p = image.bgra.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                           static_cast<std::size_t>(x)) * 4;
    p[0] = colour.b;
    p[1] = colour.g;
    p[2] = colour.r;
    p[3] = colour.a;
}

bool readUncompressed(ByteSpan bytes, const Layout& layout, Image& image)
{
    const std::int64_t rowBits = layout.width * layout.bitsPerPixel;
    const std::int64_t stride = (rowBits + 31) / 32 * 4;
    // The last row's padding may be missing; some writers stop at the last pixel.
    const std::int64_t needed = stride * (layout.height - 1) + (rowBits + 7) / 8;
    if (needed > static_cast<std::int64_t>(bytes.size() - layout.pixelOffset))
        return false;
    if (!allocate(image, layout.width, layout.height))
        return false;

    const unsigned bpp = layout.bitsPerPixel;
    bool anyAlpha = false;
    for (std::int64_t y = 0; y < layout.height; ++y) {
        const std::int64_t stored = layout.topDown ? y : layout.height - 1 - y;
        const std::uint8_t* row = bytes.data() + layout.pixelOffset + stored * stride;
        for (std::int64_t x = 0; x < layout.width; ++x) {
            Bgra colour{0, 0, 0, 255};
            if (bpp <= 8) {
                const std::int64_t bit = x * bpp;
                const unsigned shift = 8 - bpp - static_cast<unsigned>(bit % 8);  // leftmost pixel in the high bits
                colour = layout.palette[(row[bit / 8] >> shift) & ((1u << bpp) - 1)];
            } else if (bpp == 24) {
                const std::uint8_t* p = row + x * 3;
                colour = Bgra{p[0], p[1], p[2], 255};
            } else {
                const std::uint32_t pixel = bpp == 16 ? le16(row + x * 2) : le32(row + x * 4);
                colour = Bgra{layout.blue(pixel), layout.green(pixel), layout.red(pixel), 255};
                if (layout.alpha.present()) {
                    colour.a = layout.alpha(pixel);
                    anyAlpha = anyAlpha || colour.a != 0;
                }
            }
            put(image, x, y, colour);
        }
    }
    // Some programs write an alpha mask and then leave every alpha byte 0; such a picture is meant
    // to be opaque, not invisible.
    if (layout.alpha.present() && !anyAlpha) {
        for (std::size_t i = 3; i < image.bgra.size(); i += 4)
            image.bgra[i] = 255;
    }
    whitenTransparent(image);
    return true;
}

// Runs of one index, literal stretches, line ends and jumps, bottom row first. Pixels that a jump
// or an early line end passes over stay transparent: the file gives them no colour.
// Without an image the data is only checked: a few bytes of run-length data can claim a huge
// picture, and a file that breaks off must fail before that picture is allocated, not after.
bool readRunLength(ByteSpan bytes, const Layout& layout, Image* image)
{
    const bool fourBit = layout.compression == kRle4;
    const std::int64_t width = layout.width;
    const std::int64_t height = layout.height;
    const std::uint8_t* b = bytes.data();
    const std::size_t end = bytes.size();
    std::size_t at = layout.pixelOffset;
    std::int64_t x = 0;
    std::int64_t y = 0;  // counted from the bottom row
    const auto paint = [&](std::int64_t count, auto indexAt) {
        // Pixels past the right edge are dropped, without looping over them.
        const std::int64_t shown = image ? std::clamp<std::int64_t>(width - x, 0, count) : 0;
        for (std::int64_t i = 0; i < shown; ++i)
            put(*image, x + i, height - 1 - y, layout.palette[indexAt(i)]);
        x += count;
    };

    while (y < height) {
        if (end - at < 2)
            return false;  // the data stops before its end mark
        const unsigned count = b[at];
        const unsigned code = b[at + 1];
        at += 2;
        if (count > 0) {
            paint(count, [&](std::int64_t i) { return fourBit ? (i % 2 ? code & 0x0F : code >> 4) : code; });
            continue;
        }
        switch (code) {
        case 0:  // end of line
            x = 0;
            ++y;
            break;
        case 1:  // end of bitmap
            return true;
        case 2:  // jump right and up
            if (end - at < 2)
                return false;
            x += b[at];
            y += b[at + 1];
            at += 2;
            break;
        default: {  // `code` literal indices, padded to an even number of bytes
            const std::size_t dataBytes = fourBit ? (code + 1) / 2 : code;
            if (end - at < dataBytes)
                return false;
            const std::uint8_t* data = b + at;
            paint(code, [&](std::int64_t i) {
                return fourBit ? (i % 2 ? data[i / 2] & 0x0F : data[i / 2] >> 4) : data[i];
            });
            at = std::min(end, at + dataBytes + dataBytes % 2);
            break;
        }
        }
    }
    return true;  // past the top row: nothing more could be drawn
}

}  // namespace

Image readBmp(ByteSpan bytes)
{
    Layout layout;
    if (!readHeaders(bytes, layout))
        return {};
    Image image;
    if (layout.compression == kRle8 || layout.compression == kRle4) {
        if (!readRunLength(bytes, layout, nullptr) || !allocate(image, layout.width, layout.height, kTransparent))
            return {};
        readRunLength(bytes, layout, &image);
        return image;
    }
    return readUncompressed(bytes, layout, image) ? std::move(image) : Image{};
}

}  // namespace codecs::detail
