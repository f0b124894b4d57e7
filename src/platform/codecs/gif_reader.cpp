// The first frame of a GIF through giflib's record-level reader, placed on the logical screen.
#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

#include "platform/codecs/readers.h"

namespace codecs::detail {

namespace {

struct Source {
    ByteSpan bytes;
    std::size_t at = 0;
};

// giflib treats a short count as a read error, which is how a file cut short ends the decoding.
int readFromMemory(GifFileType* gif, GifByteType* to, int count)
{
    Source& source = *static_cast<Source*>(gif->UserData);
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), source.bytes.size() - source.at);
    std::memcpy(to, source.bytes.data() + source.at, n);
    source.at += n;
    return static_cast<int>(n);
}

struct GifCloser {
    GifFileType* gif;
    ~GifCloser()
    {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

// Reads up to the first image descriptor, keeping the transparent colour of the graphic control
// extension in front of it. False when there is no image or the file breaks off before one.
bool findFirstFrame(GifFileType* gif, int& transparentIndex)
{
    transparentIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(gif) != GIF_ERROR;
        if (type != EXTENSION_RECORD_TYPE)
            return false;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block) {
            GraphicsControlBlock control{};
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            if (DGifExtensionToGCB(block[0], block + 1, &control) != GIF_ERROR)
                transparentIndex = control.TransparentColor;
        }
        while (block) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return false;
        }
    }
}

// The rows of an interlaced frame come in four passes: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<int> rowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            rows.push_back(y);
    }
    return rows;
}

}  // namespace

Image readGif(ByteSpan bytes)
{
    Source source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readFromMemory, &error);
    if (!gif)
        return {};
    const GifCloser closer{gif};

    int transparentIndex = NO_TRANSPARENT_COLOR;
    if (!findFirstFrame(gif, transparentIndex))
        return {};
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours || !colours->Colors)
        return {};

    // A first frame that overhangs the screen is shown whole, on a screen grown to hold it: some
    // writers leave a wrong screen size, 0 x 0 among them, and cutting would lose the picture.
    const std::int64_t width = std::max<std::int64_t>(gif->SWidth, std::int64_t{frame.Left} + frame.Width);
    const std::int64_t height = std::max<std::int64_t>(gif->SHeight, std::int64_t{frame.Top} + frame.Height);
    if (!fitsBound(width, height))
        return {};

    // The frame is read whole before the screen is made: a file that breaks off or lies about its
    // size then fails having cost no more memory than the data it really holds.
    const auto frameWidth = static_cast<std::size_t>(std::max(frame.Width, 0));
    const auto frameHeight = static_cast<std::size_t>(std::max(frame.Height, 0));
    std::vector<GifPixelType> indices;
    for (std::size_t stored = 0; stored < frameHeight && frameWidth > 0; ++stored) {
        indices.resize(indices.size() + frameWidth);
        if (DGifGetLine(gif, indices.data() + stored * frameWidth, frame.Width) == GIF_ERROR)
            return {};
    }

    // What the frame leaves uncovered lets the box behind show, as in web browsers, which ignore
    // the screen's background colour too.
    Image image;
    if (!allocate(image, width, height, kTransparent))
        return {};
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    const std::vector<int> rows = rowOrder(frame.Height, frame.Interlace);
    for (std::size_t stored = 0; stored < frameHeight && frameWidth > 0; ++stored) {
        const GifPixelType* line = indices.data() + stored * frameWidth;
        std::uint8_t* out = image.bgra.data() + static_cast<std::size_t>(frame.Top + rows[stored]) * stride +
                            static_cast<std::size_t>(frame.Left) * 4;
        for (std::size_t x = 0; x < frameWidth; ++x, out += 4) {
            const int index = line[x];
            if (index == transparentIndex)
                continue;
            // An index past the end of the colour map has no colour; it shows black.
            const GifColorType colour = index < colours->ColorCount ? colours->Colors[index] : GifColorType{0, 0, 0};
            out[0] = colour.Blue;
            out[1] = colour.Green;
            out[2] = colour.Red;
            out[3] = 255;
        }
    }
    return image;
}

}  // namespace codecs::detail
