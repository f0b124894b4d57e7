// JPEG through libjpeg-turbo's libjpeg 8 interface.
#include <csetjmp>
#include <cstdio>  // jpeglib.h uses FILE without including it
#include <limits>
#include <utility>

#include <jpeglib.h>

#include "platform/codecs/readers.h"

#if !defined(JCS_EXTENSIONS)
#error "libjpeg-turbo's BGRA output (JCS_EXTENSIONS) is needed"
#endif

namespace codecs::detail {

namespace {

// libjpeg's default error handler prints and calls exit(); ours returns to the setjmp in decode().
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr codec)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(codec->err)->jump, 1);
}

void onOutputMessage(j_common_ptr) {}  // warnings about corrupt data are not worth a console

// A progressive file can repeat scans without end, each one a full pass over the coefficients;
// real encoders write about a dozen. libjpeg-turbo's own tools use the same bound.
constexpr int kMaxScans = 500;

void onProgress(j_common_ptr codec)
{
    if (codec->is_decompressor && reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > kMaxScans)
        codec->err->error_exit(codec);
}

// libjpeg allocates the whole-picture coefficient buffer of a progressive file at full size,
// however small the output; past this it gives up instead (we have no backing store).
constexpr long kMaxCodecMemory = 1L << 30;

// Powers of two only: libjpeg-turbo has SIMD code for 1/2 and 1/4, and 1/8 is the DC coefficient
// alone, while its other M/8 scalings run in plain C.
constexpr unsigned kScaleDenominators[] = {8, 4, 2};

// Everything decode() touches lives here, outside the function that calls setjmp: a longjmp must
// neither skip a destructor nor leave a local of that function with an indeterminate value.
struct Job {
    jpeg_decompress_struct decoder{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
    Image image;

    // Safe also when jpeg_create_decompress never ran or failed: it then finds no memory manager.
    ~Job() { jpeg_destroy_decompress(&decoder); }
};

void chooseScale(jpeg_decompress_struct& decoder, int fitWidth, int fitHeight)
{
    const auto fitsBox = [&] {
        return (fitWidth <= 0 || decoder.output_width >= static_cast<unsigned>(fitWidth)) &&
               (fitHeight <= 0 || decoder.output_height >= static_cast<unsigned>(fitHeight));
    };
    if (fitWidth > 0 || fitHeight > 0) {
        for (unsigned denominator : kScaleDenominators) {
            decoder.scale_num = 1;
            decoder.scale_denom = denominator;
            jpeg_calc_output_dimensions(&decoder);
            if (fitsBox())
                return;
        }
    }
    decoder.scale_num = 1;
    decoder.scale_denom = 1;
    jpeg_calc_output_dimensions(&decoder);
}

// libjpeg gives CMYK as stored. Adobe's programs, which write nearly every CMYK JPEG there is and
// mark them with their APP14 segment, store the inks inverted (255 = no ink).
void cmykRowToBgra(std::uint8_t* row, unsigned width, bool inverted)
{
    for (unsigned x = 0; x < width; ++x, row += 4) {
        unsigned c = row[0], m = row[1], y = row[2], k = row[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        row[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        row[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        row[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
        row[3] = 255;
    }
}

bool decode(Job& job, ByteSpan bytes, int fitWidth, int fitHeight)
{
    jpeg_decompress_struct& decoder = job.decoder;
    decoder.err = jpeg_std_error(&job.errors.pub);
    job.errors.pub.error_exit = onError;
    job.errors.pub.output_message = onOutputMessage;
    if (setjmp(job.errors.jump))
        return false;

    jpeg_create_decompress(&decoder);
    decoder.mem->max_memory_to_use = kMaxCodecMemory;
    job.progress.progress_monitor = onProgress;
    decoder.progress = &job.progress;
    jpeg_mem_src(&decoder, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decoder, TRUE);

    bool cmyk = false;
    switch (decoder.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        decoder.out_color_space = JCS_EXT_BGRA;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        decoder.out_color_space = JCS_CMYK;
        cmyk = true;
        break;
    default:
        return false;
    }

    chooseScale(decoder, fitWidth, fitHeight);
    if (!allocate(job.image, decoder.output_width, decoder.output_height))
        return false;

    jpeg_start_decompress(&decoder);
    if (decoder.output_components != 4)
        return false;
    const std::size_t stride = static_cast<std::size_t>(job.image.width) * 4;
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = job.image.bgra.data() + decoder.output_scanline * stride;
        if (jpeg_read_scanlines(&decoder, &row, 1) != 1)
            return false;
        if (cmyk)
            cmykRowToBgra(row, decoder.output_width, decoder.saw_Adobe_marker);
    }
    // No jpeg_finish_decompress: every row is in, and a fault in what follows the picture (a bad
    // trailing marker) would only turn a good picture into an error.
    return true;
}

}  // namespace

Image readJpeg(ByteSpan bytes, int fitWidth, int fitHeight)
{
    if (bytes.size() > std::numeric_limits<unsigned long>::max())
        return {};
    Job job;
    if (!decode(job, bytes, fitWidth, fitHeight))
        return {};
    return std::move(job.image);
}

}  // namespace codecs::detail
