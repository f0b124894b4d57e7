#include "photo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

// Smooth light over the frame, some hard edges, and sensor-like noise: close to what a camera
// gives a JPEG encoder, near 3 bits a pixel at quality 90, unlike a flat test card.
void writePhoto(const std::string& path, int width, int height, bool progressive)
{
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        std::exit(1);
    }
    jpeg_stdio_dest(&encoder, out);
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 90, TRUE);
    if (progressive) jpeg_simple_progression(&encoder);
    jpeg_start_compress(&encoder, TRUE);

    std::uint32_t noise = 12345;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            const double light = 0.5 + 0.35 * std::sin(6.0 * u + 2.0 * v) * std::cos(4.0 * v - 3.0 * u);
            const bool edge = ((x / 397) + (y / 263)) % 3 == 0;  // a few hard-edged shapes
            for (int c = 0; c < 3; ++c) {
                noise = noise * 1664525u + 1013904223u;
                const double grain = static_cast<double>(noise >> 24) / 255.0 - 0.5;
                double value = 255.0 * (light * (0.7 + 0.15 * c) + (edge ? 0.15 : 0.0)) + 40.0 * grain;
                row[static_cast<std::size_t>(x) * 3 + c] = static_cast<JSAMPLE>(std::clamp(value, 0.0, 255.0));
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&encoder, rows, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::fclose(out);
}
