// openPictureRows: JPEG rows exactly as libjpeg's default decoding gives them (what djpeg writes),
// the other formats as the decoder shows them over white, a row at a time.
#include <gtest/gtest.h>

#include <cstdio>  // jpeglib.h wants FILE and size_t before it
#include <utility>

#include <jpeglib.h>

#include "picture_fixtures.h"
#include "codecs/picture_rows.h"

namespace {

using namespace fixtures;

// Every row the reader gives, 3 bytes a pixel; stops at the first failure.
struct Rows {
    int width = 0, height = 0;
    std::vector<Buffer> rows;
};

Rows readAll(const Buffer& bytes)
{
    Rows result;
    auto reader = codecs::openPictureRows(bytes);
    if (!reader) return result;
    result.width = reader->width();
    result.height = reader->height();
    Buffer row(static_cast<std::size_t>(result.width) * 3);
    for (int y = 0; y < result.height && reader->next(row.data()); ++y) result.rows.push_back(row);
    return result;
}

// The same file through plain libjpeg with its default settings, as djpeg decodes it, turned from
// R, G, B into B, G, R.
std::vector<Buffer> libjpegRows(const Buffer& jpeg)
{
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    std::vector<Buffer> rows;
    Buffer row(static_cast<std::size_t>(decoder.output_width) * 3);
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW at = row.data();
        jpeg_read_scanlines(&decoder, &at, 1);
        for (std::size_t i = 0; i < row.size(); i += 3) std::swap(row[i], row[i + 2]);
        rows.push_back(row);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return rows;
}

TEST(PictureRows, JpegRowsAreLibjpegsDefaultDecoding)
{
    const std::array<std::array<std::uint8_t, 4>, 4> greys{{{0}, {85}, {170}, {255}}};
    struct Case {
        const char* name;
        Buffer jpeg;
    };
    const Case cases[] = {
        {"4:2:0 colour, odd sides", encodeJpeg({.width = 37, .height = 21, .quadrants = kRgbQuadrants})},
        {"progressive", encodeJpeg({.width = 40, .height = 9, .progressive = true, .quadrants = kRgbQuadrants})},
        {"RGB without colour transform",
         encodeJpeg({.width = 8, .height = 8, .input = JCS_RGB, .stored = JCS_RGB, .quadrants = kRgbQuadrants})},
        {"grey", encodeJpeg({.width = 5, .height = 3, .input = JCS_GRAYSCALE, .quadrants = greys})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rows rows = readAll(c.jpeg);
        const std::vector<Buffer> expected = libjpegRows(c.jpeg);
        ASSERT_EQ(rows.height, static_cast<int>(expected.size()));
        EXPECT_EQ(rows.rows, expected);
    }
}

TEST(PictureRows, OtherFormatsAsTheDecoderShowsThemOverWhite)
{
    for (const Sample& sample : samples()) {
        if (sample.jpeg) continue;
        SCOPED_TRACE(sample.name);
        const Image image = codecs::wholePicture(sample.bytes);
        const Rows rows = readAll(sample.bytes);
        ASSERT_EQ(rows.width, image.width);
        ASSERT_EQ(rows.height, image.height);
        ASSERT_EQ(static_cast<int>(rows.rows.size()), image.height);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Colour c = pixel(image, x, y);
                const auto over = [&](int value) { return (value * c.a + 255 * (255 - c.a) + 127) / 255; };
                const std::uint8_t* got = rows.rows[static_cast<std::size_t>(y)].data() + x * 3;
                const std::array<int, 3> expected{over(c.b), over(c.g), over(c.r)};
                ASSERT_EQ((std::array<int, 3>{got[0], got[1], got[2]}), expected) << "at " << x << ", " << y;
            }
        }
    }
    // Half-transparent blue over white.
    const Rows png =
        readAll(encodePng({.width = 1, .height = 1, .colourType = PNG_COLOR_TYPE_RGBA, .rows = {{0, 0, 255, 128}}}));
    ASSERT_EQ(png.rows.size(), 1u);
    EXPECT_EQ(png.rows[0], (Buffer{255, 127, 127}));
}

TEST(PictureRows, RefusedOrBroken)
{
    const Buffer cmyk = encodeJpeg({.width = 8,
                                    .height = 8,
                                    .input = JCS_CMYK,
                                    .stored = JCS_CMYK,
                                    .quadrants = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9}}}});
    EXPECT_EQ(codecs::openPictureRows(cmyk), nullptr);
    EXPECT_EQ(codecs::openPictureRows(Buffer{'B', 'M'}), nullptr);
    EXPECT_EQ(codecs::openPictureRows(Buffer{}), nullptr);

    // A PNG whose data stops after its first rows opens, then fails where the data ends.
    std::vector<Buffer> noise;
    for (int y = 0; y < 256; ++y) {
        Buffer row;
        for (int x = 0; x < 256 * 3; ++x) row.push_back(static_cast<std::uint8_t>(x * 7 + y * 13 + x * y));
        noise.push_back(row);
    }
    const Buffer png = encodePng({.width = 256, .height = 256, .rows = noise});
    const Rows cut = readAll(Buffer(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)));
    EXPECT_EQ(cut.height, 256);
    EXPECT_GT(cut.rows.size(), 0u);
    EXPECT_LT(cut.rows.size(), 256u);
}

TEST(PictureRows, HugeBaselineJpegIsReadWithoutHoldingIt)
{
    // 20000 x 20000 declared: 1.2 GB of rows, handed out one at a time. The data covers a corner,
    // and zeros after its end make the file as long as 9 million blocks take at the least.
    Buffer huge = withJpegSize(photo(64, 48), 20000, 20000);
    huge.resize(huge.size() + (3 << 20));
    auto reader = codecs::openPictureRows(huge);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->width(), 20000);
    EXPECT_EQ(reader->height(), 20000);
    Buffer row(20000 * 3);
    ASSERT_TRUE(reader->next(row.data()));
    EXPECT_NEAR(row[2], 255, 8);  // red, top left
}

}  // namespace
