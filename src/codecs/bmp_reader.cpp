// Windows bitmaps, read by hand: the core (OS/2 1.x) header, BITMAPINFOHEADER and its V2 to V5
// extensions; 1, 2, 4 and 8 bits through a palette, 16, 24 and 32 bits direct; BI_RGB,
// BI_BITFIELDS, BI_ALPHABITFIELDS, BI_RLE8 and BI_RLE4. Every offset and length in the file is
// checked against the buffer before it is used: the file may have been cut short or made up.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "codecs/bmp_layout.h"
#include "codecs/readers.h"

namespace codecs::detail {

namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;
constexpr std::uint32_t kAlphaBitfields = 6;

using bmp::kCoreHeaderSize;
using bmp::kFileHeaderSize;
using bmp::kInfoHeaderSize;

// One colour channel of a 16- or 32-bit pixel, widened or narrowed to 8 bits.
class Channel {
public:
    Channel() = default;
    explicit Channel(std::uint32_t mask) : mask_(mask)
    {
        if (mask != 0) {
            shift_ = std::countr_zero(mask);
            bits_ = std::bit_width(mask >> shift_);
        }
    }

    bool present() const { return bits_ > 0; }

    std::uint8_t operator()(std::uint32_t pixel) const
    {
        if (bits_ == 0) return 0;
        // Rounded to the nearest of 256 levels, whether widened (5 bits: 31 -> 255, not 248, so full
        // intensity stays full) or narrowed (10 bits: 1023 -> 255, and 514 -> 128, not 128.5 cut).
        const std::uint64_t value = (pixel & mask_) >> shift_;
        const std::uint64_t top = (std::uint64_t{1} << bits_) - 1;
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
    if (bytes.size() < kFileHeaderSize + 4) return false;
    const std::uint8_t* b = bytes.data();
    const std::uint32_t headerSize = le32(b + bmp::kHeaderSize);
    if ((headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) || headerSize > bytes.size() - kFileHeaderSize)
        return false;
    const bool core = headerSize == kCoreHeaderSize;
    std::size_t tablesAt = kFileHeaderSize + headerSize;  // masks after a plain info header, then the palette
    std::uint32_t coloursUsed = 0;

    if (core) {
        layout.width = le16(b + bmp::kCoreWidth);
        layout.height = le16(b + bmp::kCoreHeight);
        layout.bitsPerPixel = le16(b + bmp::kCoreBitsPerPixel);
    } else {
        layout.width = static_cast<std::int32_t>(le32(b + bmp::kWidth));
        const std::int64_t height = static_cast<std::int32_t>(le32(b + bmp::kHeight));
        layout.topDown = height < 0;
        layout.height = height < 0 ? -height : height;
        layout.bitsPerPixel = le16(b + bmp::kBitsPerPixel);
        layout.compression = le32(b + bmp::kCompression);
        coloursUsed = le32(b + bmp::kColoursUsed);
    }
    // The bound comes first: every size computed from the sides below then fits easily in 64 bits.
    if (!fitsBound(layout.width, layout.height) || !validCombination(layout)) return false;

    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
    if (layout.compression == kBitfields || layout.compression == kAlphaBitfields) {
        if (headerSize >= bmp::kV2HeaderSize) {  // V2 and later carry the masks inside the header, V3 and later alpha too
            for (std::size_t i = 0; i < 3; ++i) masks[i] = le32(b + bmp::kMasks + 4 * i);
            if (headerSize >= bmp::kV3HeaderSize) masks[3] = le32(b + bmp::kAlphaMask);
        } else {
            const std::size_t count = layout.compression == kAlphaBitfields ? 4 : 3;
            if (bytes.size() - tablesAt < 4 * count) return false;
            for (std::size_t i = 0; i < count; ++i) masks[i] = le32(b + tablesAt + 4 * i);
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

    const std::uint32_t pixelOffset = le32(b + bmp::kPixelsOffset);
    if (pixelOffset < tablesAt || pixelOffset >= bytes.size()) return false;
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

void put(std::uint8_t* bgra, std::int64_t x, Bgra colour)
{
    std::memcpy(bgra + x * 4, &colour, 4);
}

// Rows straight from the file's bytes, in whichever order it stores them.
class UncompressedRows final : public RowSource {
public:
    UncompressedRows(ByteSpan bytes, const Layout& layout) : bytes_(bytes), layout_(layout) {}

    bool start()
    {
        const std::int64_t rowBits = layout_.width * layout_.bitsPerPixel;
        stride_ = (rowBits + 31) / 32 * 4;
        // The last row's padding may be missing; some writers stop at the last pixel.
        const std::int64_t needed = stride_ * (layout_.height - 1) + (rowBits + 7) / 8;
        if (needed > static_cast<std::int64_t>(bytes_.size() - layout_.pixelOffset)) return false;
        width_ = static_cast<int>(layout_.width);
        height_ = static_cast<int>(layout_.height);
        // Some programs write an alpha mask and then leave every alpha byte 0; such a picture is
        // meant to be opaque, not invisible.
        useAlpha_ = layout_.alpha.present() && anyAlpha();
        return true;
    }

    bool next(std::uint8_t* bgra) override
    {
        if (row_ >= height_) return false;
        const std::int64_t stored = layout_.topDown ? row_ : layout_.height - 1 - row_;
        ++row_;
        const std::uint8_t* row = storedRow(stored);
        const unsigned bpp = layout_.bitsPerPixel;
        for (std::int64_t x = 0; x < layout_.width; ++x) {
            Bgra colour{0, 0, 0, 255};
            if (bpp <= 8) {
                const std::int64_t bit = x * bpp;
                const unsigned shift = 8 - bpp - static_cast<unsigned>(bit % 8);  // leftmost pixel in the high bits
                colour = layout_.palette[(row[bit / 8] >> shift) & ((1u << bpp) - 1)];
            } else if (bpp == 24) {
                const std::uint8_t* p = row + x * 3;
                colour = Bgra{p[0], p[1], p[2], 255};
            } else {
                const std::uint32_t pixel = this->pixel(row, x);
                colour = Bgra{layout_.blue(pixel), layout_.green(pixel), layout_.red(pixel), 255};
                if (useAlpha_) colour.a = layout_.alpha(pixel);
            }
            put(bgra, x, colour);
        }
        whitenTransparent(bgra, static_cast<std::size_t>(width_));
        return true;
    }

private:
    const std::uint8_t* storedRow(std::int64_t stored) const
    {
        return bytes_.data() + layout_.pixelOffset + stored * stride_;
    }

    std::uint32_t pixel(const std::uint8_t* row, std::int64_t x) const
    {
        return layout_.bitsPerPixel == 16 ? le16(row + x * 2) : le32(row + x * 4);
    }

    bool anyAlpha() const
    {
        for (std::int64_t y = 0; y < layout_.height; ++y) {
            const std::uint8_t* row = storedRow(y);
            for (std::int64_t x = 0; x < layout_.width; ++x) {
                if (layout_.alpha(pixel(row, x)) != 0) return true;
            }
        }
        return false;
    }

    ByteSpan bytes_;
    Layout layout_;
    std::int64_t stride_ = 0;
    bool useAlpha_ = false;
    std::int64_t row_ = 0;
};

// Run-length data: runs of one index, literal stretches, line ends and jumps, bottom row first.
// A few bytes of it can claim a huge picture, so it is read once into a list of the stretches that
// fall inside the picture, which costs memory in proportion to the data, and rows are painted from
// that list. Pixels that a jump or an early line end passes over stay transparent: the file gives
// them no colour.
class RunLengthRows final : public RowSource {
public:
    RunLengthRows(ByteSpan bytes, const Layout& layout) : bytes_(bytes), layout_(layout) {}

    // False when the data breaks off before its end mark.
    bool start()
    {
        const bool fourBit = layout_.compression == kRle4;
        const std::uint8_t* b = bytes_.data();
        const std::size_t end = bytes_.size();
        std::size_t at = layout_.pixelOffset;
        std::int64_t x = 0;
        std::int64_t y = 0;  // counted from the bottom row
        const auto keep = [&](std::int64_t count, std::size_t literalAt, std::uint8_t index) {
            if (x < layout_.width && y < layout_.height)
                stretches_.push_back({y, x, std::min(count, layout_.width - x), literalAt, index});
            x += count;
        };
        while (y < layout_.height) {
            if (end - at < 2) return false;
            const unsigned count = b[at];
            const unsigned code = b[at + 1];
            at += 2;
            if (count > 0) {
                keep(count, kRun, static_cast<std::uint8_t>(code));
                continue;
            }
            switch (code) {
            case 0:  // end of line
                x = 0;
                ++y;
                break;
            case 1:  // end of bitmap
                y = layout_.height;
                break;
            case 2:  // jump right and up
                if (end - at < 2) return false;
                x += b[at];
                y += b[at + 1];
                at += 2;
                break;
            default: {  // `code` literal indices, padded to an even number of bytes
                const std::size_t dataBytes = fourBit ? (code + 1) / 2 : code;
                if (end - at < dataBytes) return false;
                keep(code, at, 0);
                at = std::min(end, at + dataBytes + dataBytes % 2);
                break;
            }
            }
        }
        width_ = static_cast<int>(layout_.width);
        height_ = static_cast<int>(layout_.height);
        unread_ = stretches_.size();
        return true;
    }

    bool next(std::uint8_t* bgra) override
    {
        if (row_ >= height_) return false;
        const std::int64_t y = layout_.height - 1 - row_++;
        for (std::int64_t x = 0; x < layout_.width; ++x) put(bgra, x, kTransparent);
        // The stretches are in file order, bottom row first; the rows go out top row first.
        while (unread_ > 0 && stretches_[unread_ - 1].y >= y) {
            const Stretch& s = stretches_[--unread_];
            if (s.y == y) paint(bgra, s);
        }
        return true;
    }

private:
    static constexpr std::size_t kRun = ~std::size_t{0};

    struct Stretch {
        std::int64_t y, x, count;
        std::size_t literalAt;  // kRun for a run of `index`
        std::uint8_t index;
    };

    void paint(std::uint8_t* bgra, const Stretch& s) const
    {
        const bool fourBit = layout_.compression == kRle4;
        const std::uint8_t* data = bytes_.data() + (s.literalAt == kRun ? 0 : s.literalAt);
        for (std::int64_t i = 0; i < s.count; ++i) {
            unsigned index = 0;
            if (s.literalAt == kRun)
                index = fourBit ? (i % 2 ? s.index & 0x0F : s.index >> 4) : s.index;
            else
                index = fourBit ? (i % 2 ? data[i / 2] & 0x0F : data[i / 2] >> 4) : data[i];
            put(bgra, s.x + i, layout_.palette[index]);
        }
    }

    ByteSpan bytes_;
    Layout layout_;
    std::vector<Stretch> stretches_;
    std::size_t unread_ = 0;
    std::int64_t row_ = 0;
};

}  // namespace

std::unique_ptr<RowSource> openBmp(ByteSpan bytes)
{
    Layout layout;
    if (!readHeaders(bytes, layout)) return nullptr;
    if (layout.compression == kRle8 || layout.compression == kRle4) return started<RunLengthRows>(bytes, layout);
    return started<UncompressedRows>(bytes, layout);
}

}  // namespace codecs::detail
