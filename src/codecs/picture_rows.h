// A picture handed out one row at a time, for writers that never need to hold it whole: the
// wallpaper bitmap of a camera photo is written as it is decoded.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace codecs {

class PictureRows {
public:
    virtual ~PictureRows() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // The next row, top row first, as width x 3 bytes: blue, green, red. Transparent parts come
    // white, as in the preview. False when the data turns out to be broken; nothing follows then.
    virtual bool next(std::uint8_t* bgr) = 0;
};

// Opens the picture in the bytes, recognised by content: a JPEG at full size with the decoder's
// default settings (grey or colour; four components are refused), whose rows are those djpeg
// writes, or any other picture the readers take. nullptr when nothing accepts the bytes.
// The bytes must outlive the reader.
//
// Only a few rows are held at a time where the format allows (JPEG, PNG, GIF and BMP; TIFF a strip
// or a row of tiles at a time; an interlaced PNG up to half its rows as the file packs them, an
// interlaced GIF the part of its frame the screen shows), so a baseline JPEG of any size converts
// in little memory. A baseline JPEG's size is bounded only by what its file can hold and the work
// its scans ask for; a progressive one, which is held whole as coefficients, and the other formats
// also by kMaxPicturePixels. Whether the result fits a bitmap file is the caller's check.
std::unique_ptr<PictureRows> openPictureRows(std::span<const std::uint8_t> bytes);

}  // namespace codecs
