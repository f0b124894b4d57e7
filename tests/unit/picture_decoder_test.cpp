// The picture decoder, fed with files that the real encoders write in the test (libjpeg, libpng,
// giflib) and bitmaps laid out by hand, then with the same files cut short, damaged and made up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "platform/codecs/picture_decoder.h"

namespace {

using codecs::decodePicture;
using codecs::Image;
using Buffer = std::vector<std::uint8_t>;

struct Colour {
    int b, g, r, a;
    bool operator==(const Colour&) const = default;
};

// Expected pictures are drawn as letters, one string a row, top row first.
Colour colourOf(char letter)
{
    switch (letter) {
    case 'R': return {0, 0, 255, 255};
    case 'G': return {0, 255, 0, 255};
    case 'B': return {255, 0, 0, 255};
    case 'Y': return {0, 255, 255, 255};
    case 'W': return {255, 255, 255, 255};
    case 'K': return {0, 0, 0, 255};
    case 'b': return {255, 0, 0, 128};  // half-transparent blue
    case '.': return {255, 255, 255, 0};  // transparent, and white for whoever ignores alpha
    default: ADD_FAILURE() << "no colour for '" << letter << "'"; return {};
    }
}

Colour pixel(const Image& image, int x, int y)
{
    const std::uint8_t* p = image.bgra.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::vector<std::string> asLetters(const Image& image)
{
    static const std::string kLetters = "RGBYWKb.";
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) {
            const auto it = std::find_if(kLetters.begin(), kLetters.end(),
                                         [&](char c) { return colourOf(c) == pixel(image, x, y); });
            row += it == kLetters.end() ? '?' : *it;
        }
        rows.push_back(row);
    }
    return rows;
}

void expectWellFormed(const Image& image)
{
    if (image.empty()) {
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_TRUE(image.bgra.empty());
    } else {
        EXPECT_EQ(image.bgra.size(), static_cast<std::size_t>(image.width) * image.height * 4);
    }
}

// ---- JPEG ---------------------------------------------------------------------------------------

struct JpegSource {
    int width = 0;
    int height = 0;
    J_COLOR_SPACE input = JCS_RGB;
    J_COLOR_SPACE stored = JCS_UNKNOWN;  // the library's choice for `input`
    bool adobeMarker = true;  // only looked at for CMYK
    bool progressive = false;
    // Samples of each quadrant: top left, top right, bottom left, bottom right.
    std::array<std::array<std::uint8_t, 4>, 4> quadrants{};
};

int componentsOf(J_COLOR_SPACE space)
{
    return space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
}

Buffer encodeJpeg(const JpegSource& source)
{
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&encoder, &out, &outSize);
    encoder.image_width = static_cast<JDIMENSION>(source.width);
    encoder.image_height = static_cast<JDIMENSION>(source.height);
    encoder.in_color_space = source.input;
    encoder.input_components = componentsOf(source.input);
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 95, TRUE);
    if (source.stored != JCS_UNKNOWN)
        jpeg_set_colorspace(&encoder, source.stored);
    if (source.input == JCS_CMYK)
        encoder.write_Adobe_marker = source.adobeMarker;
    if (source.progressive)
        jpeg_simple_progression(&encoder);
    jpeg_start_compress(&encoder, TRUE);

    const int components = encoder.input_components;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(source.width) * components);
    while (encoder.next_scanline < encoder.image_height) {
        const int y = static_cast<int>(encoder.next_scanline);
        for (int x = 0; x < source.width; ++x) {
            const auto& sample = source.quadrants[(y >= source.height / 2) * 2 + (x >= source.width / 2)];
            std::copy_n(sample.begin(), components, row.begin() + x * components);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&encoder, rows, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    Buffer bytes(out, out + outSize);
    std::free(out);
    return bytes;
}

constexpr std::array<std::array<std::uint8_t, 4>, 4> kRgbQuadrants{{
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};

// A quadrant's colour, checked at its centre with room for JPEG's loss.
void expectQuadrants(const Image& image, const std::array<Colour, 4>& expected)
{
    ASSERT_FALSE(image.empty());
    for (int q = 0; q < 4; ++q) {
        const int x = image.width / 4 + (q % 2) * image.width / 2;
        const int y = image.height / 4 + (q / 2) * image.height / 2;
        const Colour got = pixel(image, x, y);
        SCOPED_TRACE("quadrant " + std::to_string(q));
        EXPECT_NEAR(got.b, expected[q].b, 8);
        EXPECT_NEAR(got.g, expected[q].g, 8);
        EXPECT_NEAR(got.r, expected[q].r, 8);
        EXPECT_EQ(got.a, 255);
    }
}

const std::array<Colour, 4> kRedGreenBlueWhite{colourOf('R'), colourOf('G'), colourOf('B'), colourOf('W')};

TEST(PictureDecoderJpeg, ColourModelsComeOutAsBgra)
{
    const Colour grey127{127, 127, 127, 255};
    struct Case {
        const char* name;
        JpegSource source;
        std::array<Colour, 4> expected;
    };
    const Case cases[] = {
        {"YCbCr, the usual", {.input = JCS_RGB, .quadrants = kRgbQuadrants}, kRedGreenBlueWhite},
        {"RGB stored without colour transform", {.input = JCS_RGB, .stored = JCS_RGB, .quadrants = kRgbQuadrants},
         kRedGreenBlueWhite},
        {"greyscale",
         {.input = JCS_GRAYSCALE, .quadrants = {{{0}, {85}, {170}, {255}}}},
         {Colour{0, 0, 0, 255}, Colour{85, 85, 85, 255}, Colour{170, 170, 170, 255}, Colour{255, 255, 255, 255}}},
        // Adobe stores inks inverted: 255 is no ink. The last quadrant is grey from black ink alone.
        {"Adobe CMYK",
         {.input = JCS_CMYK, .stored = JCS_CMYK,
          .quadrants = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 127}}}},
         {colourOf('R'), colourOf('G'), colourOf('B'), grey127}},
        {"Adobe YCCK",
         {.input = JCS_CMYK, .stored = JCS_YCCK,
          .quadrants = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 127}}}},
         {colourOf('R'), colourOf('G'), colourOf('B'), grey127}},
        {"CMYK without the Adobe marker, inks as they are",
         {.input = JCS_CMYK, .stored = JCS_CMYK, .adobeMarker = false,
          .quadrants = {{{0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 0, 0}, {0, 0, 0, 128}}}},
         {colourOf('R'), colourOf('G'), colourOf('B'), grey127}},
        {"progressive",
         {.input = JCS_RGB, .progressive = true, .quadrants = kRgbQuadrants}, kRedGreenBlueWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegSource source = c.source;
        source.width = 64;
        source.height = 48;
        const Image image = decodePicture(encodeJpeg(source));
        ASSERT_EQ(image.width, 64);
        ASSERT_EQ(image.height, 48);
        expectWellFormed(image);
        expectQuadrants(image, c.expected);
    }
}

const Buffer& photo(int width, int height, bool progressive = false)
{
    struct Kept {
        int width, height;
        bool progressive;
        Buffer bytes;
    };
    static std::vector<Kept> kept;
    for (const Kept& k : kept) {
        if (k.width == width && k.height == height && k.progressive == progressive)
            return k.bytes;
    }
    JpegSource source{.width = width, .height = height, .progressive = progressive, .quadrants = kRgbQuadrants};
    kept.push_back({width, height, progressive, encodeJpeg(source)});
    return kept.back().bytes;
}

TEST(PictureDecoderJpeg, FitBoxPicksTheSmallestScaleThatStillCoversIt)
{
    struct Case {
        int width, height;
        bool progressive;
        int fitWidth, fitHeight;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {1600, 1200, false, 0, 0, 1600, 1200},
        {1600, 1200, false, 192, 120, 200, 150},  // the preview box: 1/8
        {1600, 1200, false, 200, 150, 200, 150},  // exactly 1/8 is enough
        {1600, 1200, false, 201, 150, 400, 300},
        {1600, 1200, false, 200, 151, 400, 300},
        {1600, 1200, false, 192, 0, 200, 150},  // an unset side does not constrain
        {1600, 1200, false, 0, 151, 400, 300},
        {1600, 1200, false, 800, 600, 800, 600},
        {1600, 1200, false, 801, 600, 1600, 1200},
        {1600, 1200, false, 4000, 3000, 1600, 1200},  // never enlarged
        {1600, 1200, false, -1, -1, 1600, 1200},
        {1600, 1200, true, 192, 120, 200, 150},
        {1000, 750, false, 125, 94, 125, 94},  // 750 / 8 = 93.75 is rounded up
        {1000, 750, false, 126, 94, 250, 188},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.progressive ? " progressive" : "") +
                     " fit " + std::to_string(c.fitWidth) + "x" + std::to_string(c.fitHeight));
        const Image image = decodePicture(photo(c.width, c.height, c.progressive), c.fitWidth, c.fitHeight);
        EXPECT_EQ(image.width, c.expectedWidth);
        EXPECT_EQ(image.height, c.expectedHeight);
        expectWellFormed(image);
        expectQuadrants(image, kRedGreenBlueWhite);
    }
}

// The frame header of the first SOF segment, where the picture's height and width are.
std::size_t frameHeaderAt(const Buffer& jpeg)
{
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::uint8_t marker = jpeg[at + 1];
        if (marker >= 0xC0 && marker <= 0xC2)
            return at;
        at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
    }
    ADD_FAILURE() << "no frame header";
    return 0;
}

Buffer withJpegSize(Buffer jpeg, int width, int height)
{
    const std::size_t at = frameHeaderAt(jpeg);
    jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[at + 6] = static_cast<std::uint8_t>(height);
    jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[at + 8] = static_cast<std::uint8_t>(width);
    return jpeg;
}

TEST(PictureDecoderJpeg, SizeBoundAppliesToWhatIsDecoded)
{
    // The header claims 400 megapixels; the data behind it covers a corner, libjpeg fills the rest.
    const Buffer huge = withJpegSize(photo(64, 48), 20000, 20000);
    EXPECT_TRUE(decodePicture(huge).empty());
    const Image preview = decodePicture(huge, 192, 120);
    EXPECT_EQ(preview.width, 2500);
    EXPECT_EQ(preview.height, 2500);
    expectWellFormed(preview);

    // A progressive file keeps all its coefficients at full size whatever the output size: 1.2 GB.
    EXPECT_TRUE(decodePicture(withJpegSize(photo(64, 48, true), 20000, 20000), 192, 120).empty());
}

TEST(PictureDecoderJpeg, CutShortStillShowsWhatArrived)
{
    const Buffer& whole = photo(1600, 1200);
    const Buffer cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 3 / 4));
    const Image image = decodePicture(cut);
    ASSERT_EQ(image.width, 1600);
    ASSERT_EQ(image.height, 1200);
    expectWellFormed(image);
    const Colour topLeft = pixel(image, 400, 300);
    EXPECT_NEAR(topLeft.r, 255, 8);
    EXPECT_NEAR(topLeft.g, 0, 8);
}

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

Buffer encodePng(const PngSource& source)
{
    Buffer out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, std::size_t size) {
            auto& to = *static_cast<Buffer*>(png_get_io_ptr(p));
            to.insert(to.end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(source.width), static_cast<png_uint_32>(source.height),
                 source.depth, source.colourType, source.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!source.palette.empty())
        png_set_PLTE(png, info, source.palette.data(), static_cast<int>(source.palette.size()));
    if (!source.paletteAlpha.empty())
        png_set_tRNS(png, info, source.paletteAlpha.data(), static_cast<int>(source.paletteAlpha.size()), nullptr);
    if (!source.transparentColour.empty())
        png_set_tRNS(png, info, nullptr, 0, source.transparentColour.data());
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    std::vector<Buffer> copies = source.rows;
    for (Buffer& row : copies)
        rows.push_back(row.data());
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Buffer rgbRow(const std::string& letters)
{
    Buffer row;
    for (char letter : letters) {
        const Colour c = colourOf(letter);
        row.insert(row.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                               static_cast<std::uint8_t>(c.b)});
    }
    return row;
}

TEST(PictureDecoderPng, PixelFormatsExpandToBgra)
{
    const png_color red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    std::vector<std::string> checker;
    std::vector<Buffer> checkerRows;
    for (int y = 0; y < 9; ++y) {
        std::string letters;
        for (int x = 0; x < 9; ++x)
            letters += "RGBYWK"[(x + 2 * y) % 6];
        checker.push_back(letters);
        checkerRows.push_back(rgbRow(letters));
    }
    struct Case {
        const char* name;
        PngSource source;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"8-bit RGB", {.width = 3, .height = 1, .rows = {rgbRow("RGB")}}, {"RGB"}},
        {"8-bit RGBA",
         {.width = 3, .height = 1, .colourType = PNG_COLOR_TYPE_RGBA,
          .rows = {{255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 128}}},
         {"R.b"}},
        {"8-bit grey", {.width = 2, .height = 1, .colourType = PNG_COLOR_TYPE_GRAY, .rows = {{0, 255}}}, {"KW"}},
        {"1-bit grey",
         {.width = 4, .height = 2, .colourType = PNG_COLOR_TYPE_GRAY, .depth = 1, .rows = {{0xA0}, {0x50}}},
         {"WKWK", "KWKW"}},
        {"grey with alpha",
         {.width = 2, .height = 1, .colourType = PNG_COLOR_TYPE_GRAY_ALPHA, .rows = {{255, 255, 0, 0}}},
         {"W."}},
        {"4-bit palette with a transparent entry",
         {.width = 3, .height = 1, .colourType = PNG_COLOR_TYPE_PALETTE, .depth = 4, .rows = {{0x01, 0x20}},
          .palette = {red, green, blue}, .paletteAlpha = {255, 0}},
         {"R.B"}},
        {"16-bit RGB",
         {.width = 2, .height = 1, .depth = 16,
          .rows = {{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}}},
         {"RB"}},
        {"RGB with a transparent colour",
         {.width = 3, .height = 1, .rows = {rgbRow("RGB")}, .transparentColour = {png_color_16{0, 0, 255, 0, 0}}},
         {"R.B"}},
        {"Adam7 interlaced", {.width = 9, .height = 9, .interlaced = true, .rows = checkerRows}, checker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = decodePicture(encodePng(c.source));
        expectWellFormed(image);
        EXPECT_EQ(asLetters(image), c.expected);
    }
}

// Puts a new size into IHDR with a matching CRC, so that only the size is wrong.
Buffer withPngSize(Buffer png, std::uint32_t width, std::uint32_t height)
{
    const std::size_t ihdr = 8 + 4;  // after the signature and the chunk length
    for (int i = 0; i < 4; ++i) {
        png[ihdr + 4 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[ihdr + 8 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + ihdr, 4 + 13));
    for (int i = 0; i < 4; ++i)
        png[ihdr + 17 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

TEST(PictureDecoderPng, HeadersThatLieAreRefused)
{
    const Buffer good = encodePng({.width = 3, .height = 1, .rows = {rgbRow("RGB")}});
    ASSERT_EQ(asLetters(decodePicture(withPngSize(good, 3, 1))), std::vector<std::string>{"RGB"});
    EXPECT_TRUE(decodePicture(withPngSize(good, 20000, 20000)).empty());  // over the pixel bound
    EXPECT_TRUE(decodePicture(withPngSize(good, 3, 2)).empty());  // more rows than data

    Buffer badCrc = good;
    badCrc[8 + 4 + 17] ^= 1;
    EXPECT_TRUE(decodePicture(badCrc).empty());
}

// ---- GIF ----------------------------------------------------------------------------------------

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int transparent = NO_TRANSPARENT_COLOR;
    std::string localColours{};  // letters; empty for none
    std::vector<std::string> rows{};  // colour indices as digits, top row first
};

struct GifSource {
    int width = 0, height = 0;
    std::string globalColours{};  // letters; empty for none
    std::vector<GifFrame> frames{};
};

ColorMapObject* colourMap(const std::string& letters)
{
    std::vector<GifColorType> colours;
    for (char letter : letters) {
        const Colour c = colourOf(letter);
        colours.push_back(
            {static_cast<GifByteType>(c.r), static_cast<GifByteType>(c.g), static_cast<GifByteType>(c.b)});
    }
    return letters.empty() ? nullptr : GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
}

Buffer encodeGif(const GifSource& source)
{
    Buffer out;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* g, const GifByteType* data, int size) {
            auto& to = *static_cast<Buffer*>(g->UserData);
            to.insert(to.end(), data, data + size);
            return size;
        },
        &error);
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = colourMap(source.globalColours);
    EXPECT_EQ(EGifPutScreenDesc(gif, source.width, source.height, 8, 0, global), GIF_OK);
    GifFreeMapObject(global);
    for (const GifFrame& frame : source.frames) {
        if (frame.transparent != NO_TRANSPARENT_COLOR) {
            GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, frame.transparent};
            GifByteType extension[4];
            EGifGCBToExtension(&control, extension);
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        }
        ColorMapObject* local = colourMap(frame.localColours);
        EXPECT_EQ(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, local),
                  GIF_OK);
        GifFreeMapObject(local);
        std::vector<int> order;
        for (int y = 0; y < frame.height; ++y)
            order.push_back(y);
        if (frame.interlaced) {  // the writer takes the rows in the order they are stored
            constexpr int kStart[] = {0, 4, 2, 1};
            constexpr int kStep[] = {8, 8, 4, 2};
            order.clear();
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < frame.height; y += kStep[pass])
                    order.push_back(y);
        }
        for (int y : order) {
            std::vector<GifPixelType> line;
            for (char digit : frame.rows[static_cast<std::size_t>(y)])
                line.push_back(static_cast<GifPixelType>(digit - '0'));
            EXPECT_EQ(EGifPutLine(gif, line.data(), frame.width), GIF_OK);
        }
    }
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return out;
}

// Cuts the global colour table down to `keep` entries (0: none), leaving the LZW code size alone,
// which giflib's writer would never do: the pixels can then point past the table.
Buffer withShorterGlobalColours(Buffer gif, int keep)
{
    const int had = 2 << (gif[10] & 7);
    const int keepBits = keep == 0 ? 0 : std::countr_zero(static_cast<unsigned>(keep));
    gif[10] = static_cast<std::uint8_t>(keep == 0 ? gif[10] & ~0x87 : (gif[10] & ~7) | (keepBits - 1));
    gif.erase(gif.begin() + 13 + 3 * keep, gif.begin() + 13 + 3 * had);
    return gif;
}

TEST(PictureDecoderGif, FirstFrameOnItsScreen)
{
    struct Case {
        const char* name;
        GifSource source;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"frame inside a larger screen, with a transparent colour; the second frame is not shown",
         {4, 3, "RGBK",
          {{.left = 1, .top = 1, .width = 2, .height = 2, .transparent = 3, .rows = {"01", "32"}},
           {.width = 4, .height = 3, .rows = {"0000", "0000", "0000"}}}},
         {"....", ".RG.", "..B."}},
        {"local colours win over the global ones",
         {2, 1, "RGBK", {{.width = 2, .height = 1, .localColours = "WYKK", .rows = {"01"}}}},
         {"WY"}},
        {"no global colours at all", {2, 1, "", {{.width = 2, .height = 1, .localColours = "BG", .rows = {"01"}}}},
         {"BG"}},
        {"interlaced rows come out in order",
         {1, 10, "RGBK",
          {{.width = 1, .height = 10, .interlaced = true,
            .rows = {"0", "1", "2", "3", "0", "1", "2", "3", "0", "1"}}}},
         {"R", "G", "B", "K", "R", "G", "B", "K", "R", "G"}},
        {"a frame overhanging the screen grows it",
         {2, 1, "RGBK", {{.left = 1, .width = 2, .height = 2, .rows = {"01", "23"}}}},
         {".RG", ".BK"}},
        {"a screen of 0 x 0 takes the frame's size",
         {0, 0, "RGBK", {{.width = 2, .height = 1, .rows = {"10"}}}},
         {"GR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = decodePicture(encodeGif(c.source));
        expectWellFormed(image);
        EXPECT_EQ(asLetters(image), c.expected);
    }
}

TEST(PictureDecoderGif, ColoursMissingFromTheFile)
{
    const Buffer gif = encodeGif({3, 1, "RGBK", {{.width = 3, .height = 1, .rows = {"012"}}}});
    EXPECT_EQ(asLetters(decodePicture(withShorterGlobalColours(gif, 2))), std::vector<std::string>{"RGK"});
    EXPECT_TRUE(decodePicture(withShorterGlobalColours(gif, 0)).empty());
}

TEST(PictureDecoderGif, ScreenOverThePixelBoundIsRefused)
{
    EXPECT_TRUE(decodePicture(encodeGif({65535, 65535, "RGBK", {{.width = 1, .height = 1, .rows = {"0"}}}})).empty());
}

TEST(PictureDecoderGif, FileWithoutAnyFrameIsEmpty)
{
    EXPECT_TRUE(decodePicture(encodeGif({4, 4, "RGBK", {}})).empty());
}

// ---- BMP ----------------------------------------------------------------------------------------

struct BmpSource {
    std::uint32_t headerSize = 40;  // 12 for the core header
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> masks{};  // inside a V2+ header, else right after the 40-byte one
    std::string palette{};  // letters
    Buffer pixels{};  // as stored
    std::int64_t pixelOffset = -1;  // -1: right after the palette
};

void put16(Buffer& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(Buffer& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}

Buffer makeBmp(const BmpSource& s)
{
    Buffer b(14 + s.headerSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 14, s.headerSize);
    if (s.headerSize == 12) {
        put16(b, 18, static_cast<std::uint32_t>(s.width));
        put16(b, 20, static_cast<std::uint32_t>(s.height));
        put16(b, 22, 1);
        put16(b, 24, s.bitsPerPixel);
    } else {
        put32(b, 18, static_cast<std::uint32_t>(s.width));
        put32(b, 22, static_cast<std::uint32_t>(s.height));
        put16(b, 26, 1);
        put16(b, 28, s.bitsPerPixel);
        put32(b, 30, s.compression);
        put32(b, 46, s.coloursUsed);
        for (std::size_t i = 0; i < s.masks.size(); ++i) {
            if (s.headerSize >= 52)
                put32(b, 54 + 4 * i, s.masks[i]);
            else
                b.insert(b.end(), {static_cast<std::uint8_t>(s.masks[i]), static_cast<std::uint8_t>(s.masks[i] >> 8),
                                   static_cast<std::uint8_t>(s.masks[i] >> 16),
                                   static_cast<std::uint8_t>(s.masks[i] >> 24)});
        }
    }
    for (char letter : s.palette) {
        const Colour c = colourOf(letter);
        b.insert(b.end(), {static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.g),
                           static_cast<std::uint8_t>(c.r)});
        if (s.headerSize != 12)
            b.push_back(0);
    }
    put32(b, 10, static_cast<std::uint32_t>(s.pixelOffset >= 0 ? s.pixelOffset : static_cast<std::int64_t>(b.size())));
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

constexpr std::uint32_t kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

// Pixels of the bitmap cases, written out as the file stores them: bottom row first unless the
// height is negative, each row padded to a multiple of 4 bytes.
const std::vector<std::pair<BmpSource, std::vector<std::string>>>& bmpCases()
{
    static const std::vector<std::pair<BmpSource, std::vector<std::string>>> cases = {
        {{.width = 3, .height = 2, .bitsPerPixel = 1, .palette = "KW", .pixels = {0x40, 0, 0, 0, 0xA0, 0, 0, 0}},
         {"WKW", "KWK"}},
        {{.width = 3, .height = 2, .bitsPerPixel = 4, .palette = "KRGB",
          .pixels = {0x32, 0x10, 0, 0, 0x12, 0x30, 0, 0}},
         {"RGB", "BGR"}},
        // Index 7 lies past the two colours the file gives.
        {{.width = 3, .height = 2, .bitsPerPixel = 8, .coloursUsed = 2, .palette = "RG",
          .pixels = {1, 0, 1, 0, 0, 1, 7, 0}},
         {"RGK", "GRG"}},
        {{.width = 3, .height = -2, .bitsPerPixel = 8, .palette = "RGBW", .pixels = {0, 1, 2, 0, 3, 3, 0, 0}},
         {"RGB", "WWR"}},
        // A palette count far beyond what 8 bits can index.
        {{.width = 2, .height = 1, .bitsPerPixel = 8, .coloursUsed = 0x7FFFFFFF, .palette = "YB",
          .pixels = {1, 0, 0, 0}},
         {"BY"}},
        {{.headerSize = 12, .width = 2, .height = 1, .bitsPerPixel = 8, .palette = "KY", .pixels = {1, 0, 0, 0}},
         {"YK"}},
        {{.width = 3, .height = 2,
          .pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 0, 255, 255, 255, 0, 0, 0}},
         {"RGW", "BGR"}},
        // Some writers stop at the last pixel, without the last row's padding.
        {{.width = 1, .height = 1, .pixels = {0, 0, 255}}, {"R"}},
        {{.width = 2, .height = 2, .bitsPerPixel = 16, .pixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F}},
         {"BW", "RG"}},
        {{.width = 2, .height = 1, .bitsPerPixel = 16, .compression = kBiBitfields,
          .masks = {0xF800, 0x07E0, 0x001F}, .pixels = {0x00, 0xF8, 0xE0, 0x07}},
         {"RG"}},
        // The fourth byte of BI_RGB is padding, whatever it holds.
        {{.width = 2, .height = 1, .bitsPerPixel = 32, .pixels = {0, 0, 255, 0, 255, 0, 0, 0x7F}}, {"RB"}},
        {{.headerSize = 124, .width = 3, .height = 1, .bitsPerPixel = 32, .compression = kBiBitfields,
          .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
          .pixels = {0, 0, 255, 255, 0, 255, 0, 0, 255, 0, 0, 128}},
         {"R.b"}},
        // An alpha mask with every alpha byte 0 was meant to be opaque.
        {{.headerSize = 108, .width = 2, .height = 1, .bitsPerPixel = 32, .compression = kBiBitfields,
          .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, .pixels = {0, 0, 255, 0, 0, 255, 0, 0}},
         {"RG"}},
        {{.headerSize = 56, .width = 2, .height = 1, .bitsPerPixel = 32, .compression = kBiBitfields,
          .masks = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}, .pixels = {255, 0, 0, 255, 255, 0, 255, 0}},
         {"RG"}},
        {{.width = 1, .height = 1, .bitsPerPixel = 32, .compression = kBiAlphaBitfields,
          .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, .pixels = {0, 0, 255, 255}},
         {"B"}},
        // RLE8, bottom row first: a run longer than the row, a literal stretch, a jump, the end.
        {{.width = 4, .height = 3, .bitsPerPixel = 8, .compression = kBiRle8, .palette = "KRGB",
          .pixels = {6, 1, 0, 0,  0, 3, 2, 3, 2, 0, 1, 1, 0, 0,  0, 2, 2, 0, 2, 3, 0, 1}},
         {"..BB", "GBGR", "RRRR"}},
        {{.width = 5, .height = 2, .bitsPerPixel = 4, .compression = kBiRle4, .palette = "KRGB",
          .pixels = {5, 0x12, 0, 0,  0, 3, 0x31, 0x20, 0, 1}},
         {"BRG..", "RGRGR"}},
    };
    return cases;
}

TEST(PictureDecoderBmp, CommonLayouts)
{
    for (const auto& [source, expected] : bmpCases()) {
        SCOPED_TRACE(::testing::Message() << source.width << "x" << source.height << ", " << source.bitsPerPixel
                                          << " bits, compression " << source.compression << ", header "
                                          << source.headerSize);
        const Image image = decodePicture(makeBmp(source));
        expectWellFormed(image);
        EXPECT_EQ(asLetters(image), expected);
    }
}

TEST(PictureDecoderBmp, BrokenFilesAreEmpty)
{
    const BmpSource good{.width = 3, .height = 2, .pixels = Buffer(24, 0x80)};
    ASSERT_FALSE(decodePicture(makeBmp(good)).empty());
    const auto changed = [&](auto change) {
        BmpSource s = good;
        change(s);
        return makeBmp(s);
    };
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        Buffer b = makeBmp(good);
        put32(b, at, value);
        return b;
    };
    const Buffer whole = makeBmp(good);
    struct Case {
        const char* name;
        Buffer bytes;
    };
    const Case cases[] = {
        {"headers cut short", Buffer(whole.begin(), whole.begin() + 30)},
        {"width 0", changed([](BmpSource& s) { s.width = 0; })},
        {"height 0", changed([](BmpSource& s) { s.height = 0; })},
        {"negative width", changed([](BmpSource& s) { s.width = -3; })},
        {"height of -2^31", changed([](BmpSource& s) { s.height = INT32_MIN; })},
        {"200000 x 200000 on 24 bytes", changed([](BmpSource& s) { s.width = s.height = 200000; })},
        {"last pixel cut off", Buffer(whole.begin(), whole.end() - 4)},  // the last 3 bytes are padding
        {"pixel offset past the end", changed([](BmpSource& s) { s.pixelOffset = 1000; })},
        {"pixel offset at the end", changed([](BmpSource& s) { s.pixelOffset = 14 + 40 + 24; })},
        {"pixel offset inside the headers", changed([](BmpSource& s) { s.pixelOffset = 20; })},
        {"header size 20", patched(14, 20)},
        {"header size past the end", patched(14, 0xFFFFFFF0)},
        {"0 bits per pixel", changed([](BmpSource& s) { s.bitsPerPixel = 0; })},
        {"7 bits per pixel", changed([](BmpSource& s) { s.bitsPerPixel = 7; })},
        {"64 bits per pixel", changed([](BmpSource& s) { s.bitsPerPixel = 64; })},
        {"bit fields on 24 bits",
         changed([](BmpSource& s) { s.compression = kBiBitfields; s.masks = {0xFF0000, 0xFF00, 0xFF}; })},
        {"bit fields missing after the header",
         makeBmp({.width = 1, .height = 1, .bitsPerPixel = 32, .compression = kBiBitfields, .masks = {0xFF, 0xFF00},
                  .pixelOffset = 14 + 40 + 8})},
        {"embedded JPEG", changed([](BmpSource& s) { s.compression = 4; })},
        {"RLE8 on 4 bits", changed([](BmpSource& s) { s.compression = kBiRle8; s.bitsPerPixel = 4; })},
        {"RLE8 top-down",
         makeBmp({.width = 1, .height = -1, .bitsPerPixel = 8, .compression = kBiRle8, .palette = "R",
                  .pixels = {1, 0, 0, 1}})},
        {"RLE8 without its end mark",
         makeBmp({.width = 2, .height = 2, .bitsPerPixel = 8, .compression = kBiRle8, .palette = "R",
                  .pixels = {2, 0, 0, 0, 1, 0}})},
        {"RLE8 literal stretch past the end",
         makeBmp({.width = 8, .height = 1, .bitsPerPixel = 8, .compression = kBiRle8, .palette = "R",
                  .pixels = {0, 8, 0, 0, 0}})},
        {"RLE8 jump cut short",
         makeBmp({.width = 8, .height = 1, .bitsPerPixel = 8, .compression = kBiRle8, .palette = "R",
                  .pixels = {0, 2, 1}})},
        // Run-length data can be tiny and still claim a huge picture; the bound must hold there too.
        {"RLE8 over the pixel bound",
         makeBmp({.width = 10001, .height = 10000, .bitsPerPixel = 8, .compression = kBiRle8, .palette = "R",
                  .pixels = {0, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = decodePicture(c.bytes);
        EXPECT_TRUE(image.empty());
        expectWellFormed(image);
    }
}

// ---- Damage, across formats ---------------------------------------------------------------------

struct Sample {
    const char* name;
    Buffer bytes;
    bool jpeg;  // libjpeg fills in what is missing
};

const std::vector<Sample>& samples()
{
    static const std::vector<Sample> kept = [] {
        std::vector<std::string> rows(12, "012301230123");
        std::vector<Buffer> pngRows(12, rgbRow("RGBKRGBKRGBK"));
        std::vector<Sample> s{
            {"baseline JPEG", encodeJpeg({.width = 24, .height = 16, .quadrants = kRgbQuadrants}), true},
            {"progressive JPEG",
             encodeJpeg({.width = 24, .height = 16, .progressive = true, .quadrants = kRgbQuadrants}), true},
            {"CMYK JPEG",
             encodeJpeg({.width = 24, .height = 16, .input = JCS_CMYK, .stored = JCS_YCCK,
                         .quadrants = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}}}}),
             true},
            {"PNG", encodePng({.width = 12, .height = 12, .rows = pngRows}), false},
            {"interlaced PNG", encodePng({.width = 12, .height = 12, .interlaced = true, .rows = pngRows}), false},
            {"GIF", encodeGif({12, 12, "RGBK", {{.width = 12, .height = 12, .transparent = 1, .rows = rows}}}),
             false},
            {"interlaced GIF",
             encodeGif({12, 12, "RGBK", {{.width = 12, .height = 12, .interlaced = true, .rows = rows}}}), false},
        };
        Buffer indices, rgb, bitfields, runs;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                indices.push_back(static_cast<std::uint8_t>((x + y) % 4));
                rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20), 99});
                bitfields.insert(bitfields.end(), {static_cast<std::uint8_t>(x * 20), 0, 99, 255});
            }
            runs.insert(runs.end(), {6, 1, 0, 6, 0, 1, 2, 3, 0, 1, 0, 0});
        }
        runs.insert(runs.end(), {0, 1});
        s.push_back({"8-bit BMP", makeBmp({.width = 12, .height = 12, .bitsPerPixel = 8, .palette = "RGBK",
                                           .pixels = indices}), false});
        s.push_back({"24-bit BMP", makeBmp({.width = 12, .height = -12, .pixels = rgb}), false});
        s.push_back({"32-bit V5 BMP", makeBmp({.headerSize = 124, .width = 12, .height = 12, .bitsPerPixel = 32,
                                               .compression = kBiBitfields,
                                               .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                                               .pixels = bitfields}), false});
        s.push_back({"RLE8 BMP", makeBmp({.width = 12, .height = 12, .bitsPerPixel = 8, .compression = kBiRle8,
                                          .palette = "RGBK", .pixels = runs}), false});
        return s;
    }();
    return kept;
}

TEST(PictureDecoderDamage, CutShortGivesEmptyOrTheWholePicture)
{
    for (const Sample& sample : samples()) {
        const Image whole = decodePicture(sample.bytes, 8, 8);
        ASSERT_FALSE(whole.empty()) << sample.name;
        for (std::size_t length = 0; length < sample.bytes.size(); ++length) {
            SCOPED_TRACE(::testing::Message() << sample.name << " cut to " << length << " of " << sample.bytes.size());
            const Buffer cut(sample.bytes.begin(), sample.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            const Image image = decodePicture(cut, 8, 8);
            expectWellFormed(image);
            if (!image.empty()) {
                EXPECT_EQ(image.width, whole.width);
                EXPECT_EQ(image.height, whole.height);
            }
            // The other formats may lose only their last few bytes (end marks, row padding).
            if (!sample.jpeg && length + 16 < sample.bytes.size()) {
                EXPECT_TRUE(image.empty());
            }
        }
    }
}

TEST(PictureDecoderDamage, OverwrittenBytesNeverBreakTheDecoder)
{
    std::mt19937 random(20240611);
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name);
        for (int round = 0; round < 200; ++round) {
            Buffer bytes = sample.bytes;
            const int changes = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < changes; ++i)
                bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
            expectWellFormed(decodePicture(bytes));
            if (sample.jpeg)  // the only format that reads the box size
                expectWellFormed(decodePicture(bytes, 4, 4));
        }
    }
}

TEST(PictureDecoderDamage, ThingsThatAreNoPicture)
{
    std::mt19937 random(7);
    const std::vector<Buffer> prefixes = {
        {}, {0xFF, 0xD8, 0xFF}, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, {'G', 'I', 'F', '8', '9', 'a'},
        {'B', 'M'}};
    for (const Buffer& prefix : prefixes) {
        EXPECT_TRUE(decodePicture(prefix).empty());
        for (int round = 0; round < 300; ++round) {
            Buffer bytes = prefix;
            const std::size_t length = random() % 200;
            for (std::size_t i = 0; i < length; ++i)
                bytes.push_back(static_cast<std::uint8_t>(random()));
            expectWellFormed(decodePicture(bytes));
        }
    }
    const std::string text = "not a picture at all";
    EXPECT_TRUE(decodePicture(Buffer(text.begin(), text.end())).empty());
    EXPECT_TRUE(decodePicture(Buffer{'I', 'I', 42, 0, 8, 0, 0, 0}).empty());  // TIFF is not read here
    Buffer shifted = samples().front().bytes;
    shifted.insert(shifted.begin(), 0);  // recognised by the first bytes, not found anywhere inside
    EXPECT_TRUE(decodePicture(shifted).empty());
}

// ---- Preview ------------------------------------------------------------------------------------

namespace preview {

using codecs::decodePreview;

std::vector<std::array<int, 3>> bgrOf(const Image& image)
{
    std::vector<std::array<int, 3>> pixels;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Colour c = pixel(image, x, y);
            EXPECT_EQ(c.a, 255);
            pixels.push_back({c.b, c.g, c.r});
        }
    }
    return pixels;
}

TEST(PicturePreview, EachPixelAveragesTheSourceUnderIt)
{
    const Buffer bmp4x2 = makeBmp({.width = 4, .height = -2, .bitsPerPixel = 8, .palette = "RGBWK",
                                   .pixels = {0, 1, 2, 3, 4, 4, 3, 3}});  // RGBW over KKWW
    const Buffer bmp3x1 = makeBmp({.width = 3, .height = 1, .bitsPerPixel = 8, .palette = "RGB",
                                   .pixels = {0, 1, 2, 0}});
    const Buffer png = encodePng({.width = 2, .height = 1, .colourType = PNG_COLOR_TYPE_RGBA,
                                  .rows = {{0, 0, 255, 128, 0, 0, 0, 0}}});
    struct Case {
        const char* name;
        const Buffer& bytes;
        int width, height;
        std::vector<std::array<int, 3>> expected;  // B, G, R
    };
    const Case cases[] = {
        {"halved both ways", bmp4x2, 2, 1, {{0, 64, 64}, {255, 191, 191}}},
        {"same size", bmp3x1, 3, 1, {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}}},
        // Three pixels into two: the middle one is split between them.
        {"3 to 2", bmp3x1, 2, 1, {{0, 85, 170}, {170, 85, 0}}},
        {"stretched", bmp3x1, 6, 1, {{0, 0, 255}, {0, 0, 255}, {0, 255, 0}, {0, 255, 0}, {255, 0, 0}, {255, 0, 0}}},
        {"stretched down", bmp3x1, 1, 2, {{85, 85, 85}, {85, 85, 85}}},
        // Half-transparent blue and fully transparent over white.
        {"transparency", png, 2, 1, {{255, 127, 127}, {255, 255, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = decodePreview(c.bytes, c.width, c.height);
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        expectWellFormed(image);
        EXPECT_EQ(bgrOf(image), c.expected);
    }
}

TEST(PicturePreview, JpegOfAnySizeComesAtTheBoxSize)
{
    for (const bool progressive : {false, true}) {
        const Image image = decodePreview(photo(1600, 1200, progressive), 192, 120);
        ASSERT_EQ(image.width, 192);
        ASSERT_EQ(image.height, 120);
        expectQuadrants(image, kRedGreenBlueWhite);
    }
}

TEST(PicturePreview, NothingToShow)
{
    const Buffer& jpeg = photo(64, 48);
    EXPECT_TRUE(decodePreview(jpeg, 0, 10).empty());
    EXPECT_TRUE(decodePreview(jpeg, 10, -1).empty());
    EXPECT_TRUE(decodePreview(jpeg, 100'000, 100'000).empty());
    EXPECT_TRUE(decodePreview(Buffer(jpeg.begin(), jpeg.begin() + 100), 10, 10).empty());
    EXPECT_TRUE(decodePreview(Buffer{'n', 'o'}, 10, 10).empty());
}

}  // namespace preview

}  // namespace
