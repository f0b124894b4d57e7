// The first frame of a GIF, placed on the logical screen. giflib's record-level reader takes the
// screen and the extensions up to the frame; the frame itself, its descriptor, colours and LZW
// data, is read here, so that frames of any code size giflib would refuse are shown as well.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <gif_lib.h>

#include "codecs/gif_lzw.h"
#include "codecs/memory_reader.h"
#include "codecs/readers.h"

namespace codecs::detail {

namespace {

// giflib treats a short count as a read error, which is how a file cut short ends the decoding.
int readFromMemory(GifFileType* gif, GifByteType* to, int count)
{
    return static_cast<int>(
        static_cast<MemoryReader*>(gif->UserData)->read(to, static_cast<std::size_t>(std::max(count, 0))));
}

// Reads up to the first image descriptor, keeping the transparent colour of the graphic control
// extension in front of it. False when there is no image or the file breaks off before one.
bool findFirstFrame(GifFileType* gif, int& transparentIndex)
{
    transparentIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
        if (type == IMAGE_DESC_RECORD_TYPE) return true;
        if (type != EXTENSION_RECORD_TYPE) return false;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            GraphicsControlBlock control{};
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            if (DGifExtensionToGCB(block[0], block + 1, &control) != GIF_ERROR)
                transparentIndex = control.TransparentColor;
        }
        while (block) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
        }
    }
}

// The rows of an interlaced frame come in four passes: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1. Gives, for each row, its place in the data.
std::vector<int> interlacedPlaces(int height)
{
    std::vector<int> places(static_cast<std::size_t>(height));
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    int stored = 0;
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) places[static_cast<std::size_t>(y)] = stored++;
    }
    return places;
}

class GifRows final : public RowSource {
public:
    explicit GifRows(ByteSpan bytes) : input_{bytes} {}
    ~GifRows() override
    {
        int ignored = 0;
        if (gif_) DGifCloseFile(gif_, &ignored);
    }

    bool start()
    {
        int error = 0;
        gif_ = DGifOpen(&input_, readFromMemory, &error);
        if (!gif_ || !findFirstFrame(gif_, transparentIndex_) || !readFrameHeader()) return false;
        if (colours_.empty() || !fitsBound(frame_.width, frame_.height)) return false;

        // The screen is the picture, and what of the frame lies outside it is cut off, as other
        // viewers do. A screen side of 0 is a writer's omission, not a request for nothing: that side
        // then reaches as far as the frame does.
        const std::int64_t width = gif_->SWidth > 0 ? gif_->SWidth : std::int64_t{frame_.left} + frame_.width;
        const std::int64_t height = gif_->SHeight > 0 ? gif_->SHeight : std::int64_t{frame_.top} + frame_.height;
        if (!fitsBound(width, height)) return false;
        width_ = static_cast<int>(width);
        height_ = static_cast<int>(height);
        line_.resize(static_cast<std::size_t>(frame_.width));
        if (frame_.interlaced) places_ = interlacedPlaces(frame_.height);
        return true;
    }

    // What the frame leaves uncovered lets the box behind show, as in web browsers, which ignore
    // the screen's background colour too.
    bool next(std::uint8_t* bgra) override
    {
        if (failed_ || row_ >= height_) return false;
        for (int x = 0; x < width_; ++x) std::memcpy(bgra + x * 4, &kTransparent, 4);
        const int frameRow = row_++ - frame_.top;
        if (frameRow < 0 || frameRow >= frame_.height) return true;
        const std::uint8_t* line = frameLine(frameRow);
        if (!line) {
            failed_ = true;
            return false;
        }
        const int from = std::max(frame_.left, 0);
        const int to = std::min(frame_.left + frame_.width, width_);
        for (int x = from; x < to; ++x) paint(bgra + x * 4, line[x - frame_.left]);
        return true;
    }

private:
    struct Frame {
        int left = 0, top = 0, width = 0, height = 0;
        bool interlaced = false;
    };

    // The image descriptor that follows its separator, the frame's own colours if it has any, and
    // the minimum code size its data starts with.
    bool readFrameHeader()
    {
        std::uint8_t descriptor[9];
        if (input_.read(descriptor, sizeof descriptor) != sizeof descriptor) return false;
        const std::uint8_t flags = descriptor[8];
        frame_ = {
            le16(descriptor), le16(descriptor + 2), le16(descriptor + 4), le16(descriptor + 6), (flags & 0x40) != 0};
        if (flags & 0x80) {
            std::uint8_t rgb[256 * 3];
            const std::size_t count = std::size_t{2} << (flags & 7);
            if (input_.read(rgb, count * 3) != count * 3) return false;
            for (std::size_t i = 0; i < count; ++i)
                colours_.push_back({rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 255});
        } else if (gif_->SColorMap) {
            const ColorMapObject& global = *gif_->SColorMap;
            for (int i = 0; i < global.ColorCount; ++i)
                colours_.push_back({global.Colors[i].Blue, global.Colors[i].Green, global.Colors[i].Red, 255});
        }
        std::uint8_t minimumCodeSize = 0;
        if (input_.read(&minimumCodeSize, 1) != 1 || minimumCodeSize > LzwReader::kLargestMinimumCodeSize) return false;
        pixels_.emplace(input_, minimumCodeSize);
        return true;
    }

    // The frame's rows come in the order they are asked for, except for an interlaced frame, which
    // is read whole the first time (one byte a pixel, growing with the data read).
    const std::uint8_t* frameLine(int frameRow)
    {
        const auto rowBytes = static_cast<std::size_t>(frame_.width);
        if (places_.empty()) return pixels_->read(line_.data(), rowBytes) ? line_.data() : nullptr;
        if (stored_.empty()) {
            for (std::size_t read = 0; read < places_.size(); ++read) {
                stored_.resize((read + 1) * rowBytes);
                if (!pixels_->read(stored_.data() + read * rowBytes, rowBytes)) return nullptr;
            }
        }
        return stored_.data() + static_cast<std::size_t>(places_[static_cast<std::size_t>(frameRow)]) * rowBytes;
    }

    void paint(std::uint8_t* out, int index) const
    {
        if (index == transparentIndex_) return;
        // An index past the end of the colour table has no colour; it shows black.
        const Bgra colour = static_cast<std::size_t>(index) < colours_.size() ? colours_[index] : Bgra{0, 0, 0, 255};
        std::memcpy(out, &colour, 4);
    }

    MemoryReader input_;
    GifFileType* gif_ = nullptr;
    int transparentIndex_ = NO_TRANSPARENT_COLOR;
    Frame frame_;
    std::vector<Bgra> colours_;
    std::optional<LzwReader> pixels_;
    std::vector<std::uint8_t> line_;
    std::vector<int> places_;  // empty unless interlaced
    std::vector<std::uint8_t> stored_;
    int row_ = 0;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<RowSource> openGif(ByteSpan bytes)
{
    return started<GifRows>(bytes);
}

}  // namespace codecs::detail
