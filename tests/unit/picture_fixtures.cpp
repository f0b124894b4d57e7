// The encoders and bitmap builders of picture_fixtures.h. Helpers only they use stay in here.
#include "picture_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <deque>
#include <map>
#include <utility>

#include <gif_lib.h>
#include <tiffio.h>
#include <zlib.h>

namespace fixtures {

// Maps one letter to a colour, and asLetters() uses the same table to map back, so a picture and
// its expected text cannot drift apart. The braces are in blue, green, red, alpha order, which is
// why 'R' has 255 in third place. An unlisted letter marks the running test as failed but does not
// stop it, since ADD_FAILURE is non-fatal.
Colour colourOf(char letter)
{
    switch (letter) {
    case 'R':
        return {0, 0, 255, 255};
    case 'G':
        return {0, 255, 0, 255};
    case 'B':
        return {255, 0, 0, 255};
    case 'Y':
        return {0, 255, 255, 255};
    case 'W':
        return {255, 255, 255, 255};
    case 'K':
        return {0, 0, 0, 255};
    case 'b':
        return {255, 0, 0, 128};  // half-transparent blue
    case '.':
        return {255, 255, 255, 0};  // transparent, and white for whoever ignores alpha
    default:
        ADD_FAILURE() << "no colour for '" << letter << "'";
        return {};
    }
}

// Rows are packed with no padding, four bytes a pixel, so in an image 10 wide the pixel (3, 2)
// starts at byte (2 * 10 + 3) * 4 = 92. There is no range check; x and y must lie inside the
// image. The cast comes before the multiplication so that the product is formed in size_t rather
// than int.
Colour pixel(const Image& image, int x, int y)
{
    const std::uint8_t* p = image.bgra.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Turns an image back into letters so that a test can compare rows as text. The match is exact in
// all four channels: opaque blue gives 'B', the same blue at alpha 128 gives 'b', and at alpha 127
// it gives '?'. That makes it fit for lossless formats; for JPEG, expectQuadrants() allows a
// tolerance instead.
std::vector<std::string> asLetters(const Image& image)
{
    static const std::string kLetters = "RGBYWKb.";
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) {
            const auto it = std::find_if(
                kLetters.begin(), kLetters.end(), [&](char c) { return colourOf(c) == pixel(image, x, y); });
            row += it == kLetters.end() ? '?' : *it;
        }
        rows.push_back(row);
    }
    return rows;
}

// An empty image must have both sides zero and no bytes left behind. Otherwise the buffer must
// hold exactly width * height * 4 bytes, which also rules out row padding.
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

namespace {

// Samples per pixel of the input rows. Everything but grey and CMYK counts as three, so a further
// four-channel input space would need its own case here.
int componentsOf(J_COLOR_SPACE space)
{
    return space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
}

// Walks the segments from just after the two-byte start marker until it meets a frame header of
// type C0, C1 or C2, and returns the offset of its 0xFF byte.
std::size_t frameHeaderAt(const Buffer& jpeg)
{
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::uint8_t marker = jpeg[at + 1];
        if (marker >= 0xC0 && marker <= 0xC2) return at;
        // The stored length counts its own two bytes but not the two marker bytes. A segment at
        // offset 2 with length 16 is therefore followed by one at 2 + 2 + 16 = 20.
        at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
    }
    ADD_FAILURE() << "no frame header";
    return 0;
}

}  // namespace

// Compresses a picture made of four flat quadrants, generating the rows on the fly. The order of
// the setup calls matters, because several of them overwrite what earlier ones chose.
Buffer encodeJpeg(const JpegSource& source)
{
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // With a null pointer and zero size libjpeg allocates the output itself and grows it as
    // needed. Both variables hold their final values only after jpeg_finish_compress(), and the
    // block is then ours to free.
    jpeg_mem_dest(&encoder, &out, &outSize);
    encoder.image_width = static_cast<JDIMENSION>(source.width);
    encoder.image_height = static_cast<JDIMENSION>(source.height);
    encoder.in_color_space = source.input;
    encoder.input_components = componentsOf(source.input);
    // The defaults are derived from in_color_space, so the input space has to be set before this
    // call, and any departure from the defaults has to come after it.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 95, TRUE);
    // Choosing the stored space also resets the sampling factors and the Adobe marker flag. The
    // adobeMarker and fullColour settings below would be lost if they came first.
    if (source.stored != JCS_UNKNOWN) jpeg_set_colorspace(&encoder, source.stored);
    if (source.input == JCS_CMYK) encoder.write_Adobe_marker = source.adobeMarker;
    // For YCbCr the default gives luma 2x2 sampling against 1x1 for chroma. Lowering luma to 1x1
    // makes the factors equal, so chroma keeps its full resolution.
    if (source.fullColour) {
        encoder.comp_info[0].h_samp_factor = 1;
        encoder.comp_info[0].v_samp_factor = 1;
    }
    // The scan script depends on the number of components and the stored space, so it is built
    // once both are settled.
    if (source.progressive) jpeg_simple_progression(&encoder);
    jpeg_start_compress(&encoder, TRUE);

    const int components = encoder.input_components;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(source.width) * components);
    while (encoder.next_scanline < encoder.image_height) {
        const int y = static_cast<int>(encoder.next_scanline);
        for (int x = 0; x < source.width; ++x) {
            // Quadrants are numbered left to right, then top to bottom. In a 24x16 picture the
            // pixel (12, 3) gives 0 * 2 + 1 = 1, the top right one. With an odd side the middle
            // row or column goes to the later half.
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

// Looks at one pixel in the middle of each quadrant, away from the borders where JPEG compression
// and chroma subsampling mix neighbouring colours. For 24x16 these are x = 6 or 18 and y = 4 or
// 12. Colours may be off by 8 because the format is lossy, while alpha must be exactly 255.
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

// Encodes a given size and mode once and hands out the same bytes on later calls. The reference
// points into a static container that is never trimmed, so callers may hold on to it across
// further calls.
const Buffer& photo(int width, int height, bool progressive)
{
    struct Kept {
        int width, height;
        bool progressive;
        Buffer bytes;
    };
    static std::deque<Kept> kept;  // a deque keeps earlier references valid as it grows
    for (const Kept& k : kept) {
        if (k.width == width && k.height == height && k.progressive == progressive) return k.bytes;
    }
    JpegSource source{.width = width, .height = height, .progressive = progressive, .quadrants = kRgbQuadrants};
    kept.push_back({width, height, progressive, encodeJpeg(source)});
    return kept.back().bytes;
}

// Changes the size in the frame header and leaves the compressed scans as they were, so the header
// can claim more or less than the data holds. After the marker, the length and the precision byte
// come height, then width, each big-endian: a height of 300 is stored as 1, 44. Only the low 16
// bits of each argument are kept.
Buffer withJpegSize(Buffer jpeg, int width, int height)
{
    const std::size_t at = frameHeaderAt(jpeg);
    jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[at + 6] = static_cast<std::uint8_t>(height);
    jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[at + 8] = static_cast<std::uint8_t>(width);
    return jpeg;
}

// ---- PNG ----------------------------------------------------------------------------------------

Buffer encodePng(const PngSource& source)
{
    Buffer out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png,
        &out,
        [](png_structp p, png_bytep data, std::size_t size) {
            auto& to = *static_cast<Buffer*>(png_get_io_ptr(p));
            to.insert(to.end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png,
                 info,
                 static_cast<png_uint_32>(source.width),
                 static_cast<png_uint_32>(source.height),
                 source.depth,
                 source.colourType,
                 source.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and transparency have to be set before png_write_info(), which writes their
    // chunks. Transparency comes in two shapes: a list of alpha values for palette entries, or a
    // single colour for pictures without a palette.
    if (!source.palette.empty())
        png_set_PLTE(png, info, source.palette.data(), static_cast<int>(source.palette.size()));
    if (!source.paletteAlpha.empty())
        png_set_tRNS(png, info, source.paletteAlpha.data(), static_cast<int>(source.paletteAlpha.size()), nullptr);
    if (!source.transparentColour.empty()) png_set_tRNS(png, info, nullptr, 0, source.transparentColour.data());
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    // libpng takes non-const row pointers, so it gets copies and the source stays const.
    std::vector<Buffer> copies = source.rows;
    for (Buffer& row : copies) rows.push_back(row.data());
    // png_write_image() runs the Adam7 passes itself, so the rows are passed in plain
    // top-to-bottom order for interlaced pictures too.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Gives bytes in red, green, blue order, the reverse of Colour. Alpha is dropped, so 'b' becomes
// plain blue and '.' becomes white.
Buffer rgbRow(const std::string& letters)
{
    Buffer row;
    for (char letter : letters) {
        const Colour c = colourOf(letter);
        row.insert(row.end(),
                   {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b)});
    }
    return row;
}

// Makes the header claim another size while the image data stays the same. The checksum is
// renewed, so that a decoder meets a well-formed header with a wrong size instead of stopping at a
// checksum error.
Buffer withPngSize(Buffer png, std::uint32_t width, std::uint32_t height)
{
    const std::size_t ihdr = 8 + 4;  // after the signature and the chunk length
    for (int i = 0; i < 4; ++i) {
        png[ihdr + 4 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[ihdr + 8 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The checksum covers the four type bytes and the 13 content bytes, but not the length in
    // front. It is stored right behind them, at 12 + 17 = 29.
    const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + ihdr, 4 + 13));
    for (int i = 0; i < 4; ++i) png[ihdr + 17 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

// Inserts a chunk at a byte offset, which should be a chunk boundary; 33 is the first one after
// the header chunk (8 + 4 + 4 + 13 + 4). The declared length may differ from the content on
// purpose.
Buffer withPngChunk(Buffer png, std::size_t at, const std::string& type, std::uint32_t length, const Buffer& content)
{
    Buffer chunk;
    for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<std::uint8_t>(length >> (24 - 8 * i)));
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), content.begin(), content.end());
    // A checksum is added only when the declared length is true. With a false length the chunk
    // ends after its content, and a reader that believes the length runs on into the bytes that
    // follow.
    if (content.size() == length) {
        const auto crc = static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(4 + length)));
        for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
    }
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
    return png;
}

// ---- GIF ----------------------------------------------------------------------------------------

static_assert(NO_TRANSPARENT_COLOR == -1, "GifFrame::transparent says none with giflib's number");

namespace {

// Builds a giflib colour table that the caller must free. No letters means no table, given as
// null. giflib accepts only power-of-two sizes, so use 2, 4, 8 letters and so on.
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

}  // namespace

// Writes the frames with giflib. Pixels are digits in the frame's rows, so a frame can use palette
// indices 0 to 9.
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
    // Has to precede the screen descriptor, because the version signature is written along with
    // it. The transparency extension below belongs to GIF89a.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = colourMap(source.globalColours);
    EXPECT_EQ(EGifPutScreenDesc(gif, source.width, source.height, 8, 0, global), GIF_OK);
    // giflib keeps its own copy of the table, so ours can go at once; the local tables below are
    // handled the same way.
    GifFreeMapObject(global);
    for (const GifFrame& frame : source.frames) {
        // A graphics control extension applies to the image that follows it, so it is written
        // before the image descriptor.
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
        for (int y = 0; y < frame.height; ++y) order.push_back(y);
        if (frame.interlaced) {  // the writer takes the rows in the order they are stored
            constexpr int kStart[] = {0, 4, 2, 1};
            constexpr int kStep[] = {8, 8, 4, 2};
            order.clear();
            // For 12 rows the passes give 0, 8, then 4, then 2, 6, 10, then 1, 3, 5, 7, 9, 11.
            // Every row appears exactly once.
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < frame.height; y += kStep[pass]) order.push_back(y);
        }
        for (int y : order) {
            std::vector<GifPixelType> line;
            for (char digit : frame.rows[static_cast<std::size_t>(y)])
                line.push_back(static_cast<GifPixelType>(digit - '0'));
            EXPECT_EQ(EGifPutLine(gif, line.data(), frame.width), GIF_OK);
        }
    }
    // Closing writes the trailer and frees the handle, so the buffer is complete only from here
    // on.
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return out;
}

// Cuts the global colour table down without touching the pixels, so indices may end up pointing
// past its end. The file must have a global table, and keep must be 0 or a power of two from 2 up
// to the present size.
Buffer withShorterGlobalColours(Buffer gif, int keep)
{
    // The low three bits hold n for a table of 2 << n colours. Going from 4 colours to 2 changes
    // the field from 1 to 0 and erases bytes 19 to 24, as the table starts at 13 with three bytes
    // a colour. Keeping 0 also clears the top bit, which says that a table exists.
    const int had = 2 << (gif[10] & 7);
    const int keepBits = keep == 0 ? 0 : std::countr_zero(static_cast<unsigned>(keep));
    gif[10] = static_cast<std::uint8_t>(keep == 0 ? gif[10] & ~0x87 : (gif[10] & ~7) | (keepBits - 1));
    gif.erase(gif.begin() + 13 + 3 * keep, gif.begin() + 13 + 3 * had);
    return gif;
}

// Does its own LZW coding instead of using giflib, and emits a single clear code at the start.
// Once the table holds 4096 codes it stays frozen and coding goes on at 12 bits. The indices must
// not be empty, and each must be below 1 << minimumCodeSize.
Buffer encodeLzwGif(const LzwGifSource& source)
{
    constexpr int kTableSize = 4096;
    const int clear = 1 << source.minimumCodeSize, end = clear + 1;
    Buffer data;
    std::uint32_t pending = 0;
    int pendingBits = 0;
    // Packs codes starting from the lowest bit. With 3-bit codes 4, 1, 6 the pending value becomes
    // 4, then 12, then 396 with 9 bits, so the byte 0x8C goes out and one bit, a 1, waits. At most
    // 7 + 12 bits are pending, which fits easily.
    const auto put = [&](int code, int bits) {
        pending |= static_cast<std::uint32_t>(code) << pendingBits;
        for (pendingBits += bits; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
            data.push_back(static_cast<std::uint8_t>(pending));
    };
    std::map<std::pair<int, int>, int> table;  // (prefix code, next index) -> code
    const std::vector<int>& indices = source.indices;
    int bits = source.minimumCodeSize + 1, next = end + 1, prefix = indices[0];
    put(clear, bits);
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const auto found = table.find({prefix, indices[i]});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        put(prefix, bits);
        if (next < kTableSize) {
            table[{prefix, indices[i]}] = next;
            // A decoder adds each entry one code later than the encoder, so the width grows when
            // the entry 1 << bits is assigned, not the one before. With 2-bit pixels the codes 6
            // and 7 are assigned at 3 bits, and assigning 8 switches to 4.
            if (next == 1 << bits && bits < 12) ++bits;
            ++next;
        }
        prefix = indices[i];
    }
    // Guards the fixture itself: a picture too small or too regular would not reach the full table
    // that the test relies on.
    if (source.fillsTable) {
        EXPECT_EQ(next, kTableSize) << "the table never filled";
    }
    put(prefix, bits);
    put(end, bits);
    if (pendingBits > 0) data.push_back(static_cast<std::uint8_t>(pending));

    Buffer gif = {'G', 'I', 'F', '8', '9', 'a'};
    const auto put16le = [&](int v) {
        gif.insert(gif.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
    };
    put16le(source.width);
    put16le(source.height);
    // The number of colours must be a power of two, at least 2. Four colours give 2 bits, stored
    // as 1, so the flags byte is 0x81.
    const int tableBits = std::countr_zero(source.colours.size());
    gif.insert(gif.end(), {static_cast<std::uint8_t>(0x80 | (tableBits - 1)), 0, 0});
    for (char letter : source.colours) {
        const Colour c = colourOf(letter);
        gif.insert(gif.end(),
                   {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b)});
    }
    gif.push_back(',');
    put16le(0);
    put16le(0);
    put16le(source.width);
    put16le(source.height);
    gif.insert(gif.end(), {0, static_cast<std::uint8_t>(source.minimumCodeSize)});  // no local colours
    // Image data is split into blocks of at most 255 bytes, each led by its length: 600 bytes
    // become 255, 255 and 90. A block of length zero ends the data.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        gif.push_back(static_cast<std::uint8_t>(n));
        gif.insert(gif.end(),
                   data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    gif.insert(gif.end(), {0, ';'});
    return gif;
}

// ---- BMP ----------------------------------------------------------------------------------------

namespace {

void put16(Buffer& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

// Overwrites four bytes in little-endian order; it does not grow the buffer, so at + 4 must not
// exceed its size.
void put32(Buffer& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}

// Lays out file header, info header, masks, palette and pixels in that order. Pixel rows are taken
// as given, so the caller supplies any row padding. Apart from 12, headerSize must be at least 36,
// because the fields written below reach up to byte 49.
Buffer makeBmp(const BmpSource& s)
{
    Buffer b(14 + s.headerSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 14, s.headerSize);
    // The 12-byte header has 16-bit sides and no compression field, so its fields sit at other
    // offsets. In the longer headers a negative height keeps its sign bits through the cast, which
    // marks rows stored top to bottom.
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
            // Headers of 52 bytes or more have room for the masks inside, and four masks need 56.
            // After a 40-byte header they are appended instead, which also puts the first one at
            // byte 54.
            if (s.headerSize >= 52)
                put32(b, 54 + 4 * i, s.masks[i]);
            else
                b.insert(b.end(),
                         {static_cast<std::uint8_t>(s.masks[i]),
                          static_cast<std::uint8_t>(s.masks[i] >> 8),
                          static_cast<std::uint8_t>(s.masks[i] >> 16),
                          static_cast<std::uint8_t>(s.masks[i] >> 24)});
        }
    }
    for (char letter : s.palette) {
        const Colour c = colourOf(letter);
        b.insert(b.end(),
                 {static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.r)});
        // Palette entries take four bytes, the last one unused, except after the 12-byte header,
        // where they take three.
        if (s.headerSize != 12) b.push_back(0);
    }
    // Done before the pixels are appended, so the buffer's size is their true offset. A
    // pixelOffset of zero or more is written as it is, while the pixels still go to the same
    // place.
    put32(b, 10, static_cast<std::uint32_t>(s.pixelOffset >= 0 ? s.pixelOffset : static_cast<std::int64_t>(b.size())));
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    // The file size has to wait until the pixels are in.
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

// ---- TIFF ---------------------------------------------------------------------------------------

namespace {

// libtiff writes through the functions below into a growing buffer; it seeks back to patch the
// header.
struct TiffOutput {
    Buffer bytes;
    toff_t at = 0;
};

tsize_t tiffRead(thandle_t, tdata_t, tsize_t)
{
    return 0;
}

// Writes at the current position, overwriting what is there and growing the buffer only when the
// end is passed. If a seek went beyond the end, the resize fills the gap with zeros.
tsize_t tiffWrite(thandle_t h, tdata_t data, tsize_t size)
{
    TiffOutput& o = *static_cast<TiffOutput*>(h);
    if (o.bytes.size() < o.at + static_cast<toff_t>(size)) o.bytes.resize(o.at + static_cast<toff_t>(size));
    std::copy_n(static_cast<const std::uint8_t*>(data), size, o.bytes.begin() + static_cast<std::ptrdiff_t>(o.at));
    o.at += static_cast<toff_t>(size);
    return size;
}

toff_t tiffSeek(thandle_t h, toff_t offset, int whence)
{
    TiffOutput& o = *static_cast<TiffOutput*>(h);
    o.at = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? o.at : o.bytes.size()) + offset;
    return o.at;
}

// Nothing to release: the buffer belongs to encodeTiff(), which reads it after the close.
int tiffClose(thandle_t)
{
    return 0;
}

toff_t tiffSize(thandle_t h)
{
    return static_cast<TiffOutput*>(h)->bytes.size();
}

// Zero tells libtiff that the data cannot be memory-mapped.
int tiffMap(thandle_t, tdata_t*, toff_t*)
{
    return 0;
}

void tiffUnmap(thandle_t, tdata_t, toff_t) {}

}  // namespace

Buffer encodeTiff(const TiffSource& source)
{
    TiffOutput out;
    TIFF* tiff =
        TIFFClientOpen("fixture", "w", &out, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap, tiffUnmap);
    EXPECT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, source.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, source.height);
    // Samples and bits are set early because later tags depend on them: libtiff checks the extra
    // samples against the first and takes the length of the colour map from the second.
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, source.samplesPerPixel);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, source.bitsPerSample);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, source.photometric);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, source.compression);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, source.orientation);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (source.unassociatedAlpha) {
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (!source.palette.empty()) {
        // libtiff reads 1 << bitsPerSample entries from each array, so all 256 exist even for a
        // short palette, the rest being black. Multiplying by 257 stretches 8 bits to 16, taking
        // 255 to 65535.
        std::vector<std::uint16_t> red(256), green(256), blue(256);
        for (std::size_t i = 0; i < source.palette.size(); ++i) {
            const Colour c = colourOf(source.palette[i]);
            red[i] = static_cast<std::uint16_t>(c.r * 257);
            green[i] = static_cast<std::uint16_t>(c.g * 257);
            blue[i] = static_cast<std::uint16_t>(c.b * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    if (source.tileSide > 0) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, source.tileSide);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, source.tileSide);
        const std::size_t pixelBytes = static_cast<std::size_t>(source.samplesPerPixel * source.bitsPerSample / 8);
        Buffer tile(static_cast<std::size_t>(source.tileSide * source.tileSide) * pixelBytes);
        for (int top = 0; top < source.height; top += source.tileSide) {
            for (int left = 0; left < source.width; left += source.tileSide) {
                // The buffer is reused, and edge tiles are only partly covered. With a width of 20
                // and tiles of 16, the second tile gets 4 pixels a row, and the other 12 must be
                // zero, not leftovers from the tile before.
                std::fill(tile.begin(), tile.end(), 0);
                for (int y = top; y < std::min(top + source.tileSide, source.height); ++y) {
                    const Buffer& row = source.rows[static_cast<std::size_t>(y)];
                    const std::size_t count = static_cast<std::size_t>(std::min(source.tileSide, source.width - left));
                    std::copy_n(row.begin() + static_cast<std::ptrdiff_t>(left * pixelBytes),
                                count * pixelBytes,
                                tile.begin() + static_cast<std::ptrdiff_t>((y - top) * source.tileSide * pixelBytes));
                }
                EXPECT_GE(
                    TIFFWriteTile(
                        tiff, tile.data(), static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top), 0, 0),
                    0);
            }
        }
    } else {
        // Rows are grouped into strips, so 12 rows at 5 per strip give strips of 5, 5 and 2.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, source.rowsPerStrip);
        for (int y = 0; y < source.height; ++y) {
            Buffer row = source.rows[static_cast<std::size_t>(y)];
            EXPECT_EQ(TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0), 1);
        }
    }
    // Closing flushes the last data, writes the directory and patches the header, so out.bytes
    // must not be read earlier.
    TIFFClose(tiff);
    return out.bytes;
}

// Rewrites size tags in the first directory and leaves the pixel data alone. It reads
// little-endian values, matching what libtiff writes by default on a little-endian machine.
// Passing 0 for an argument keeps that tag as it is.
Buffer withTiffSize(Buffer tiff, std::uint16_t width, std::uint16_t height, std::uint16_t rowsPerStrip)
{
    const auto le16 = [&](std::size_t at) { return static_cast<std::uint32_t>(tiff[at] | tiff[at + 1] << 8); };
    const std::size_t directory = le16(4) | le16(6) << 16;
    for (std::uint32_t i = 0; i < le16(directory); ++i) {
        // The directory is a two-byte count followed by 12-byte entries: tag, type, count, and the
        // value at offset 8. A SHORT value fills only the first two of its four bytes, hence the
        // two ways of writing below.
        const std::size_t entry = directory + 2 + 12 * i;
        const std::uint32_t tag = le16(entry);
        const std::uint32_t value = tag == TIFFTAG_IMAGEWIDTH     ? width
                                    : tag == TIFFTAG_IMAGELENGTH  ? height
                                    : tag == TIFFTAG_ROWSPERSTRIP ? rowsPerStrip
                                                                  : 0;
        if (value == 0) continue;
        if (le16(entry + 2) == TIFF_SHORT)
            put16(tiff, entry + 8, value);
        else
            put32(tiff, entry + 8, value);
    }
    return tiff;
}

// ---- One of each --------------------------------------------------------------------------------

const std::vector<Sample>& samples()
{
    static const std::vector<Sample> kept = [] {
        std::vector<std::string> rows(12, "012301230123");
        std::vector<Buffer> pngRows(12, rgbRow("RGBKRGBKRGBK"));
        std::vector<Sample> s{
            {"baseline JPEG", encodeJpeg({.width = 24, .height = 16, .quadrants = kRgbQuadrants}), true},
            {"progressive JPEG",
             encodeJpeg({.width = 24, .height = 16, .progressive = true, .quadrants = kRgbQuadrants}),
             true},
            {"CMYK JPEG",
             encodeJpeg({.width = 24,
                         .height = 16,
                         .input = JCS_CMYK,
                         .stored = JCS_YCCK,
                         .quadrants = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}}}}),
             true},
            {"PNG", encodePng({.width = 12, .height = 12, .rows = pngRows}), false},
            {"interlaced PNG", encodePng({.width = 12, .height = 12, .interlaced = true, .rows = pngRows}), false},
            {"GIF", encodeGif({12, 12, "RGBK", {{.width = 12, .height = 12, .transparent = 1, .rows = rows}}}), false},
            {"interlaced GIF",
             encodeGif({12, 12, "RGBK", {{.width = 12, .height = 12, .interlaced = true, .rows = rows}}}),
             false},
        };
        // At 12 pixels wide the rows take 12, 36 or 48 bytes, all multiples of four, so the BMP
        // row padding is never needed.
        Buffer indices, rgb, bitfields, runs;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                indices.push_back(static_cast<std::uint8_t>((x + y) % 4));
                rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20), 99});
                bitfields.insert(bitfields.end(), {static_cast<std::uint8_t>(x * 20), 0, 99, 255});
            }
            // One RLE8 row: a run of 6 pixels of index 1, then an escape with 6 literal pixels,
            // then 0, 0 for the end of the line, which makes 12 pixels. The literal count is even,
            // so no pad byte follows it.
            runs.insert(runs.end(), {6, 1, 0, 6, 0, 1, 2, 3, 0, 1, 0, 0});
        }
        // The pair 0, 1 marks the end of the bitmap.
        runs.insert(runs.end(), {0, 1});
        s.push_back({"8-bit BMP",
                     makeBmp({.width = 12, .height = 12, .bitsPerPixel = 8, .palette = "RGBK", .pixels = indices}),
                     false});
        // The negative height stores the rows top to bottom, so this sample covers the other row
        // order from the 8-bit one.
        s.push_back({"24-bit BMP", makeBmp({.width = 12, .height = -12, .pixels = rgb}), false});
        s.push_back({"32-bit V5 BMP",
                     makeBmp({.headerSize = 124,
                              .width = 12,
                              .height = 12,
                              .bitsPerPixel = 32,
                              .compression = kBiBitfields,
                              .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                              .pixels = bitfields}),
                     false});
        s.push_back({"TIFF",
                     encodeTiff({.width = 12,
                                 .height = 12,
                                 .compression = COMPRESSION_ADOBE_DEFLATE,
                                 .rowsPerStrip = 5,
                                 .rows = pngRows}),
                     false});
        s.push_back({"RLE8 BMP",
                     makeBmp({.width = 12,
                              .height = 12,
                              .bitsPerPixel = 8,
                              .compression = kBiRle8,
                              .palette = "RGBK",
                              .pixels = runs}),
                     false});
        return s;
    }();
    return kept;
}

}  // namespace fixtures
