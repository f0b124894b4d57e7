// The picture and archive libraries are linked in with the versions and APIs the program needs.
#include <gtest/gtest.h>

#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <minizip/unzip.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

namespace {

TEST(LibrariesTest, JpegSpeaksTheVersion8Api)
{
    static_assert(JPEG_LIB_VERSION >= 80, "the DCT scaling of libjpeg 8 is needed");
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
}

TEST(LibrariesTest, DecodersAndTheArchiveReaderAreLinked)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    ASSERT_NE(png, nullptr);
    png_destroy_read_struct(&png, nullptr, nullptr);

    int gifError = 0;
    EXPECT_EQ(DGifOpenFileName("no-such-file.gif", &gifError), nullptr);
    EXPECT_NE(gifError, 0);

    EXPECT_NE(TIFFGetVersion(), nullptr);
    EXPECT_EQ(unzOpen("no-such-file.zip"), nullptr);

    const unsigned char text[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    unsigned char packed[128];
    unsigned char unpacked[128];
    uLongf packedSize = sizeof packed;
    uLongf unpackedSize = sizeof unpacked;
    ASSERT_EQ(compress(packed, &packedSize, text, sizeof text), Z_OK);
    ASSERT_EQ(uncompress(unpacked, &unpackedSize, packed, packedSize), Z_OK);
    EXPECT_EQ(unpackedSize, sizeof text);
}

}  // namespace
