// Pictures made by the real encoders (libjpeg, libpng, giflib, libtiff) and bitmaps laid out by
// hand, for the tests of the picture readers, and what the tests say about the pixels they get back.
// The encoders themselves are in picture_fixtures.cpp, compiled once for every test that uses them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h wants FILE and size_t before it
#include <string>
#include <vector>

// The sources below are spelled in their libraries' own terms (libjpeg's colour spaces, libpng's
// colour types and palette entries, libtiff's tag values), so the tests can name any variant the
// library can write. tiff.h holds only libtiff's numbers, not its I/O.
#include <jpeglib.h>
#include <png.h>
#include <tiff.h>

#include "whole_picture.h"

namespace fixtures {

using codecs::Image;
using Buffer = std::vector<std::uint8_t>;

struct Colour {
    int b, g, r, a;
    bool operator==(const Colour&) const = default;
};

// Expected pictures are drawn as letters, one string a row, top row first.
Colour colourOf(char letter);

Colour pixel(const Image& image, int x, int y);

std::vector<std::string> asLetters(const Image& image);

void expectWellFormed(const Image& image);

// ---- JPEG ---------------------------------------------------------------------------------------

struct JpegSource {
    int width = 0;
    int height = 0;
    J_COLOR_SPACE input = JCS_RGB;
    J_COLOR_SPACE stored = JCS_UNKNOWN;  // the library's choice for `input`
    bool adobeMarker = true;             // only looked at for CMYK
    bool progressive = false;
    bool fullColour = false;  // colour at full resolution (4:4:4) instead of the default 4:2:0
    // Samples of each quadrant: top left, top right, bottom left, bottom right.
    std::array<std::array<std::uint8_t, 4>, 4> quadrants{};
};

Buffer encodeJpeg(const JpegSource& source);

inline constexpr std::array<std::array<std::uint8_t, 4>, 4> kRgbQuadrants{
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};

// A quadrant's colour, checked at its centre with room for JPEG's loss.
void expectQuadrants(const Image& image, const std::array<Colour, 4>& expected);

inline const std::array<Colour, 4> kRedGreenBlueWhite{colourOf('R'), colourOf('G'), colourOf('B'), colourOf('W')};

// A JPEG of kRgbQuadrants at that size, encoded the first time it is asked for and kept for the
// whole run: large photos cost the encoder once, and the reference stays valid.
const Buffer& photo(int width, int height, bool progressive = false);

Buffer withJpegSize(Buffer jpeg, int width, int height);

// ---- PNG ----------------------------------------------------------------------------------------

struct PngSource {
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    std::vector<Buffer> rows{};  // packed samples as the file holds them
    std::vector<png_color> palette{};
    std::vector<png_byte> paletteAlpha{};
    std::vector<png_color_16> transparentColour{};  // zero or one
};

Buffer encodePng(const PngSource& source);

Buffer rgbRow(const std::string& letters);

// Puts a new size into IHDR with a matching CRC, so that only the size is wrong.
Buffer withPngSize(Buffer png, std::uint32_t width, std::uint32_t height);

// Puts a chunk into a PNG at byte `at`: `content` under a length that may claim more, and a CRC
// only when the content is all there.
Buffer withPngChunk(Buffer png, std::size_t at, const std::string& type, std::uint32_t length, const Buffer& content);

// ---- GIF ----------------------------------------------------------------------------------------

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int transparent = -1;             // a colour index; -1 (giflib's NO_TRANSPARENT_COLOR) for none
    std::string localColours{};       // letters; empty for none
    std::vector<std::string> rows{};  // colour indices as digits, top row first
};

struct GifSource {
    int width = 0, height = 0;
    std::string globalColours{};  // letters; empty for none
    std::vector<GifFrame> frames{};
};

Buffer encodeGif(const GifSource& source);

// Cuts the global colour table down to `keep` entries (0: none), leaving the LZW code size alone,
// which giflib's writer would never do: the pixels can then point past the table.
Buffer withShorterGlobalColours(Buffer gif, int keep);

// A GIF of one frame whose LZW data is compressed here rather than by giflib, whose writer always
// clears a full code table and never takes a minimum code size above 8. This one never clears:
// once the table is full its codes stay 12 bits wide and refer to the table as it is, which the
// format allows and some encoders do.
struct LzwGifSource {
    int width = 0, height = 0;
    std::string colours{};  // letters, a power of two of them
    int minimumCodeSize = 2;
    std::vector<int> indices{};  // row after row, each below 2 ^ minimumCodeSize
    bool fillsTable = false;     // checked: the data is meant to fill the code table
};

Buffer encodeLzwGif(const LzwGifSource& source);

// ---- BMP ----------------------------------------------------------------------------------------

// The pixels of a bitmap case are written out as the file stores them: bottom row first unless the
// height is negative, each row padded to a multiple of 4 bytes.
struct BmpSource {
    std::uint32_t headerSize = 40;  // 12 for the core header
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> masks{};  // inside a V2+ header, else right after the 40-byte one
    std::string palette{};               // letters
    Buffer pixels{};                     // as stored
    std::int64_t pixelOffset = -1;       // -1: right after the palette
};

// Writes `v` little-endian over the four bytes at `at`.
void put32(Buffer& b, std::size_t at, std::uint32_t v);

Buffer makeBmp(const BmpSource& s);

inline constexpr std::uint32_t kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

// ---- TIFF ---------------------------------------------------------------------------------------

struct TiffSource {
    int width = 0;
    int height = 0;
    int samplesPerPixel = 3;
    int bitsPerSample = 8;
    int photometric = PHOTOMETRIC_RGB;
    int compression = COMPRESSION_NONE;
    int orientation = ORIENTATION_TOPLEFT;
    bool unassociatedAlpha = false;  // the fourth sample of RGBA
    int rowsPerStrip = 1;
    int tileSide = 0;            // tiled instead of stripped when set
    std::string palette{};       // letters, for PHOTOMETRIC_PALETTE
    std::vector<Buffer> rows{};  // packed samples as stored, in the stored order
};

Buffer encodeTiff(const TiffSource& source);

// Puts a new size and strip height into the first directory of a little-endian TIFF, leaving the
// strips as they are, so that only the header lies.
Buffer withTiffSize(Buffer tiff, std::uint16_t width, std::uint16_t height, std::uint16_t rowsPerStrip);

// ---- One of each --------------------------------------------------------------------------------

struct Sample {
    const char* name;
    Buffer bytes;
    bool jpeg;  // libjpeg fills in what is missing
};

// Small pictures of every format the readers take, in a few of their variants, made once and kept
// for the whole run.
const std::vector<Sample>& samples();

}  // namespace fixtures
