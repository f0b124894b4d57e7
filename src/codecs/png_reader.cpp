// PNG through libpng, read from memory and expanded to 8-bit BGRA, a row at a time.
#include <cstring>
#include <vector>

#include <png.h>

#include "codecs/memory_reader.h"
#include "codecs/readers.h"

namespace codecs::detail {

namespace {

// The file as libpng reads it, front to back, chunk after chunk. libpng sets aside and clears a
// buffer as long as a chunk says it is before reading the chunk into it, and takes a length past
// all reason for a mere warning: a few bytes that claim a gigabyte would cost a gigabyte. No chunk
// can be longer than what is left of the file, so one that claims more is refused as its header
// goes by, before libpng has looked at the length.
class ChunkedInput {
public:
    explicit ChunkedInput(ByteSpan bytes) : bytes_(bytes), reader_(bytes) {}

    // False when the file ends first or a chunk just begun overruns it.
    bool read(png_bytep to, std::size_t count)
    {
        if (reader_.read(to, count) != count) return false;
        while (reader_.position() >= nextChunk_ + kHeaderSize) {
            const std::size_t length = png_get_uint_32(bytes_.data() + nextChunk_);
            const std::size_t left = bytes_.size() - (nextChunk_ + kHeaderSize);
            if (left < kCrcSize || length > left - kCrcSize) return false;
            nextChunk_ += kHeaderSize + length + kCrcSize;
        }
        return true;
    }

private:
    static constexpr std::size_t kHeaderSize = 8;  // length and type
    static constexpr std::size_t kCrcSize = 4;

    ByteSpan bytes_;
    MemoryReader reader_;
    std::size_t nextChunk_ = 8;  // after the signature
};

void readFromMemory(png_structp png, png_bytep to, std::size_t count)
{
    if (!static_cast<ChunkedInput*>(png_get_io_ptr(png))->read(to, count)) png_error(png, "cut short");
}

// libpng's default handlers print; an error handler that returns makes libpng print as well, so
// ours jumps straight back to the latest setjmp.
[[noreturn]] void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// As with libjpeg, the functions that call setjmp keep all their state in the members.
class PngRows final : public RowSource {
public:
    explicit PngRows(ByteSpan bytes) : input_{bytes} {}
    ~PngRows() override { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }

    bool start()
    {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
        if (!png_) return false;
        info_ = png_create_info_struct(png_);
        if (!info_) return false;
        if (setjmp(png_jmpbuf(png_))) return false;

        png_set_read_fn(png_, &input_, readFromMemory);
        // Only the pixels and their transparency are shown. Every other chunk, text, colour profile
        // or scale, is skipped unread instead of being held and parsed.
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_read_info(png_, info_);
        png_uint_32 width = 0, height = 0;
        int depth = 0, colourType = 0, interlace = 0;
        png_get_IHDR(png_, info_, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
        if (!fitsBound(width, height)) return false;

        if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_);
        if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png_);
        if (png_get_valid(png_, info_, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png_);
        if (depth == 16) png_set_scale_16(png_);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png_);
        png_set_bgr(png_);
        png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);  // only acts when there is no alpha channel
        png_read_update_info(png_, info_);
        width_ = static_cast<int>(width);
        height_ = static_cast<int>(height);
        interlaced_ = interlace != PNG_INTERLACE_NONE;
        return png_get_rowbytes(png_, info_) == static_cast<std::size_t>(width_) * 4;
    }

    bool next(std::uint8_t* bgra) override
    {
        if (failed_ || row_ >= height_) return false;
        failed_ = true;
        if (setjmp(png_jmpbuf(png_))) return false;
        if (interlaced_) {
            if (row_ == 0) readPasses(bgra);
            assembleRow(bgra);
        } else {
            png_read_row(png_, bgra, nullptr);
        }
        whitenTransparent(bgra, static_cast<std::size_t>(width_));
        ++row_;
        failed_ = false;
        // What follows the pixels (text, time, the end mark) changes nothing on screen; png_read_end
        // is not needed and would only turn a file without its end mark into an error.
        return true;
    }

private:
    // Adam7 spreads every row over up to seven passes, the first of them reaching down to the last
    // row, so no row is complete before the last pass. The passes are kept as libpng gives them,
    // each a small picture of its own, grown a row at a time: the memory follows the data read.
    void readPasses(std::uint8_t* scratch)
    {
        for (int pass = 0; pass < 7; ++pass) {
            const std::size_t columns = PNG_PASS_COLS(static_cast<png_uint_32>(width_), pass);
            const std::size_t rows = PNG_PASS_ROWS(static_cast<png_uint_32>(height_), pass);
            if (columns == 0 || rows == 0) continue;  // libpng skips empty passes
            // libpng copies a whole row's width of bytes whatever the pass, so each row goes
            // through the caller's full-width buffer.
            std::vector<std::uint8_t>& stored = passes_[pass];
            for (std::size_t y = 0; y < rows; ++y) {
                png_read_row(png_, scratch, nullptr);
                stored.insert(stored.end(), scratch, scratch + columns * 4);
            }
        }
    }

    void assembleRow(std::uint8_t* bgra) const
    {
        const auto y = static_cast<png_uint_32>(row_);
        for (int pass = 0; pass < 7; ++pass) {
            if (!PNG_ROW_IN_INTERLACE_PASS(y, pass) || passes_[pass].empty()) continue;
            const std::size_t columns = PNG_PASS_COLS(static_cast<png_uint_32>(width_), pass);
            const std::uint8_t* from =
                passes_[pass].data() + ((y - PNG_PASS_START_ROW(pass)) >> PNG_PASS_ROW_SHIFT(pass)) * columns * 4;
            for (std::size_t i = 0; i < columns; ++i) {
                const std::size_t x = PNG_PASS_START_COL(pass) + (i << PNG_PASS_COL_SHIFT(pass));
                std::memcpy(bgra + x * 4, from + i * 4, 4);
            }
        }
    }

    ChunkedInput input_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    bool interlaced_ = false;
    std::vector<std::uint8_t> passes_[7];
    int row_ = 0;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<RowSource> openPng(ByteSpan bytes)
{
    return started<PngRows>(bytes);
}

}  // namespace codecs::detail
