// The first frame of a GIF through giflib's record-level reader, placed on the logical screen.
#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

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
        if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) != GIF_ERROR;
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
        if (!gif_ || !findFirstFrame(gif_, transparentIndex_)) return false;
        const GifImageDesc& frame = gif_->Image;
        colours_ = frame.ColorMap ? frame.ColorMap : gif_->SColorMap;
        if (!colours_ || !colours_->Colors || !fitsBound(frame.Width, frame.Height)) return false;

        // The screen is the picture, and what of the frame lies outside it is cut off, as other
        // viewers do. A screen side of 0 is a writer's omission, not a request for nothing: that side
        // then reaches as far as the frame does.
        const std::int64_t width = gif_->SWidth > 0 ? gif_->SWidth : std::int64_t{frame.Left} + frame.Width;
        const std::int64_t height = gif_->SHeight > 0 ? gif_->SHeight : std::int64_t{frame.Top} + frame.Height;
        if (!fitsBound(width, height)) return false;
        width_ = static_cast<int>(width);
        height_ = static_cast<int>(height);
        line_.resize(static_cast<std::size_t>(frame.Width));
        if (frame.Interlace) places_ = interlacedPlaces(frame.Height);
        return true;
    }

    // What the frame leaves uncovered lets the box behind show, as in web browsers, which ignore
    // the screen's background colour too.
    bool next(std::uint8_t* bgra) override
    {
        if (failed_ || row_ >= height_) return false;
        const GifImageDesc& frame = gif_->Image;
        for (int x = 0; x < width_; ++x) std::memcpy(bgra + x * 4, &kTransparent, 4);
        const int frameRow = row_++ - frame.Top;
        if (frameRow < 0 || frameRow >= frame.Height) return true;
        const GifPixelType* line = frameLine(frameRow);
        if (!line) {
            failed_ = true;
            return false;
        }
        const int from = std::max(frame.Left, 0);
        const int to = std::min(frame.Left + frame.Width, width_);
        for (int x = from; x < to; ++x) paint(bgra + x * 4, line[x - frame.Left]);
        return true;
    }

private:
    // The frame's rows come in the order they are asked for, except for an interlaced frame, which
    // is read whole the first time (one byte a pixel, growing with the data read).
    const GifPixelType* frameLine(int frameRow)
    {
        const int width = gif_->Image.Width;
        if (places_.empty()) return DGifGetLine(gif_, line_.data(), width) == GIF_ERROR ? nullptr : line_.data();
        const auto rowBytes = static_cast<std::size_t>(width);
        if (stored_.empty()) {
            for (std::size_t read = 0; read < places_.size(); ++read) {
                stored_.resize((read + 1) * rowBytes);
                if (DGifGetLine(gif_, stored_.data() + read * rowBytes, width) == GIF_ERROR) return nullptr;
            }
        }
        return stored_.data() + static_cast<std::size_t>(places_[static_cast<std::size_t>(frameRow)]) * rowBytes;
    }

    void paint(std::uint8_t* out, int index) const
    {
        if (index == transparentIndex_) return;
        // An index past the end of the colour map has no colour; it shows black.
        const GifColorType colour = index < colours_->ColorCount ? colours_->Colors[index] : GifColorType{0, 0, 0};
        out[0] = colour.Blue;
        out[1] = colour.Green;
        out[2] = colour.Red;
        out[3] = 255;
    }

    MemoryReader input_;
    GifFileType* gif_ = nullptr;
    const ColorMapObject* colours_ = nullptr;
    int transparentIndex_ = NO_TRANSPARENT_COLOR;
    std::vector<GifPixelType> line_;
    std::vector<int> places_;  // empty unless interlaced
    std::vector<GifPixelType> stored_;
    int row_ = 0;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<RowSource> openGif(ByteSpan bytes)
{
    return started<GifRows>(bytes);
}

}  // namespace codecs::detail
