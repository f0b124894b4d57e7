// Every row of a picture in one Image, as its reader gives them: what the tests and the fuzzers
// check the readers by. The program itself never holds a whole picture; it keeps box-sized previews
// (decodePreview) and streams rows into the wallpaper bitmap (openPictureRows).
#pragma once

#include <new>

#include "codecs/readers.h"

namespace codecs {

// fitWidth x fitHeight as for a preview: a JPEG comes at the reduced scale decodePreview would
// start from; a side of 0 or less does not constrain. Empty when the readers take no picture.
inline Image wholePicture(std::span<const std::uint8_t> bytes, int fitWidth = 0, int fitHeight = 0)
{
    try {
        const auto rows = detail::openPicture(bytes, {.fitWidth = fitWidth, .fitHeight = fitHeight});
        if (!rows) return {};
        // Reserved whole but written a row at a time: untouched memory costs nothing, so a file
        // that claims more rows than it holds fails having cost no more than what it holds.
        Image image;
        const std::size_t stride = static_cast<std::size_t>(rows->width()) * 4;
        image.bgra.reserve(stride * static_cast<std::size_t>(rows->height()));
        for (int y = 0; y < rows->height(); ++y) {
            image.bgra.resize((y + 1) * stride);
            if (!rows->next(image.bgra.data() + y * stride)) return {};
        }
        image.width = rows->width();
        image.height = rows->height();
        return image;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace codecs
