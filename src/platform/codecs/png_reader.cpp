// PNG through libpng, read from memory and expanded to 8-bit BGRA.
#include <cstring>
#include <utility>

#include <png.h>

#include "platform/codecs/readers.h"

namespace codecs::detail {

namespace {

// As with libjpeg, everything the setjmp function touches lives outside it (see decode()).
struct Job {
    ByteSpan bytes;
    std::size_t at = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    Image image;

    ~Job() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void readFromMemory(png_structp png, png_bytep to, std::size_t count)
{
    Job& job = *static_cast<Job*>(png_get_io_ptr(png));
    if (count > job.bytes.size() - job.at)
        png_error(png, "cut short");
    std::memcpy(to, job.bytes.data() + job.at, count);
    job.at += count;
}

// libpng's default handlers print; an error handler that returns makes libpng print as well, so
// ours jumps straight back to decode().
[[noreturn]] void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

bool decode(Job& job)
{
    png_structp png = job.png;
    png_infop info = job.info;
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_set_read_fn(png, &job, readFromMemory);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    if (!allocate(job.image, width, height))
        return false;

    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // only acts when there is no alpha channel
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(job.image.width) * 4)
        return false;

    // Row by row straight into the picture: Adam7 passes fill in the same rows again, and no
    // second buffer of row pointers is needed.
    const std::size_t stride = static_cast<std::size_t>(job.image.width) * 4;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < job.image.height; ++y)
            png_read_row(png, job.image.bgra.data() + y * stride, nullptr);
    }
    // What follows the pixels (text, time, the end mark) changes nothing on screen; png_read_end is
    // not needed and would only turn a file without its end mark into an error.
    return true;
}

}  // namespace

Image readPng(ByteSpan bytes)
{
    Job job;
    job.bytes = bytes;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!job.png)
        return {};
    job.info = png_create_info_struct(job.png);
    if (!job.info || !decode(job))
        return {};
    whitenTransparent(job.image);
    return std::move(job.image);
}

}  // namespace codecs::detail
