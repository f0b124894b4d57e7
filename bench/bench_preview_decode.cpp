// What a camera photo costs the program: its preview at the box's size (decodePreview) and the rows
// a conversion reads (openPictureRows), beside djpeg decoding the same file, and beside a plain
// full decode through libjpeg in a program of its own, all in one run. A progressive photo, which
// any decoder holds whole as coefficients, is measured as well as a baseline one. Each case runs in
// a process of its own, spawned afresh rather than forked, so that its peak resident memory is its
// own: the mark never goes down within a process, and a forked child would start out with the
// parent's pages.
//
//   bench_preview_decode [picture.jpg] [runs]
//
// Without a picture, two 6000 x 4000 photo-like JPEGs (quality 90), baseline and progressive, are
// made in the temporary folder.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "codecs/picture_decoder.h"
#include "codecs/picture_rows.h"
#include "photo.h"
#include "spawned.h"

namespace {

constexpr int kBoxWidth = 192;  // the preview boxes of the main window
constexpr int kBoxHeight = 120;

// Sized up front, so that the reading case's peak is the file's bytes once and not a growing copy.
std::vector<std::uint8_t> readWhole(const std::string& path)
{
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// ---- a case, in its own process -----------------------------------------------------------------

struct Decoded {
    int width = 0;
    int height = 0;
};

// A full decode the way a program with no decoder of its own would do it: libjpeg's defaults, all
// rows into one RGB buffer.
Decoded libjpegFullDecode(const std::vector<std::uint8_t>& bytes)
{
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    const std::size_t stride = static_cast<std::size_t>(decoder.output_width) * decoder.output_components;
    std::vector<JSAMPLE> pixels(stride * decoder.output_height);
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = pixels.data() + decoder.output_scanline * stride;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    const Decoded decoded{static_cast<int>(decoder.output_width), static_cast<int>(decoder.output_height)};
    jpeg_destroy_decompress(&decoder);
    return decoded;
}

long peakResidentKib()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// A conversion's reading: every row of the picture once, through a single row buffer.
Decoded everyRow(const std::vector<std::uint8_t>& bytes)
{
    const auto rows = codecs::openPictureRows(bytes);
    if (!rows) return {};
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rows->width()) * 3);
    for (int y = 0; y < rows->height(); ++y) {
        if (!rows->next(row.data())) return {};
    }
    return {rows->width(), rows->height()};
}

// Prints "<width> <height> <peak KiB> <ms> <ms> ..." for the parent to read.
int runCase(const std::string& name, const std::string& path, int runs)
{
    const std::vector<std::uint8_t> bytes = readWhole(path);
    std::vector<double> times;
    Decoded decoded;
    for (int run = 0; run < runs && name != "reading"; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (name == "libjpeg") {
            decoded = libjpegFullDecode(bytes);
        } else if (name == "box") {
            const codecs::Image image = codecs::decodePreview(bytes, kBoxWidth, kBoxHeight);
            decoded = {image.width, image.height};
        } else if (name == "rows") {
            decoded = everyRow(bytes);
        }
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%d %d %ld", decoded.width, decoded.height, peakResidentKib());
    for (double t : times) std::printf(" %.3f", t);
    std::printf("\n");
    return 0;
}

// ---- the parent: one child per case, then the table ---------------------------------------------

struct Result {
    Decoded size;
    double peakMib = 0;
    double medianMs = 0;
    double minMs = 0;
};

Result measure(const std::string& name, const std::string& path, int runs)
{
    const std::string output = runSpawned({"/proc/self/exe", "--case", name, path, std::to_string(runs)}).output;
    Result result;
    std::istringstream in(output);
    long peakKib = 0;
    in >> result.size.width >> result.size.height >> peakKib;
    result.peakMib = peakKib / 1024.0;
    std::vector<double> times;
    for (double t; in >> t;) times.push_back(t);
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        result.medianMs = times[times.size() / 2];
        result.minMs = times.front();
    }
    return result;
}

std::string sizeText(const Decoded& size)
{
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

// Every case on one picture, and the table of them beside djpeg's full decode. What decoding
// itself adds to the memory is the peak less that of the same process without the decoding: for our
// cases the one that only reads the file, for djpeg a run on a picture of 8 x 8 pixels.
void measurePicture(const std::string& title, const std::string& path, const std::string& tiny, int runs)
{
    const Result reading = measure("reading", path, runs);
    const Result box = measure("box", path, runs);
    const Result rows = measure("rows", path, runs);
    const Result libjpeg = measure("libjpeg", path, runs);
    const auto tool = [&](std::vector<std::string> command, const std::string& picture) {
        command.push_back(picture);
        const SpawnedRuns spawned = runSpawnedRepeatedly(command, runs);
        return Result{{}, spawned.peakMib, spawned.medianMs, spawned.minMs};
    };
    const Result djpeg = tool({"djpeg", "-outfile", "/dev/null"}, path);
    const Result djpegEighth = tool({"djpeg", "-scale", "1/8", "-outfile", "/dev/null"}, path);
    const double djpegIdleMib = tool({"djpeg", "-outfile", "/dev/null"}, tiny).peakMib;

    std::printf("\n%s: %s (%.1f MB), %d runs per case, each case in a fresh process\n",
                title.c_str(),
                path.c_str(),
                std::filesystem::file_size(path) / 1e6,
                runs);
    std::printf("%-36s %-13s %10s %10s %10s %10s %10s %9s\n",
                "case",
                "output",
                "median ms",
                "min ms",
                "peak MiB",
                "added MiB",
                "time/djpeg",
                "mem/djpeg");
    // djpeg decodes a baseline picture a few rows at a time, in less than the resolution of the peak:
    // a ratio to that would mean nothing.
    const double djpegAdded = djpeg.peakMib - djpegIdleMib;
    const auto row = [&](const char* name, const std::string& output, const Result& r, double idleMib) {
        const double added = r.peakMib - idleMib;
        std::printf("%-36s %-13s %10.1f %10.1f %10.1f %10.1f %9.2fx ",
                    name,
                    output.c_str(),
                    r.medianMs,
                    r.minMs,
                    r.peakMib,
                    added,
                    r.medianMs / djpeg.medianMs);
        if (djpegAdded >= 1)
            std::printf("%8.2fx\n", added / djpegAdded);
        else
            std::printf("%9s\n", "-");
    };
    std::printf("%-36s %-13s %10s %10s %10.1f\n", "only reading the file", "-", "-", "-", reading.peakMib);
    row("decodePreview, 192 x 120 exactly", sizeText(box.size), box, reading.peakMib);
    row("openPictureRows, every row", sizeText(rows.size), rows, reading.peakMib);
    row("libjpeg full decode into one buffer", sizeText(libjpeg.size), libjpeg, reading.peakMib);
    row("djpeg, full size", "-", djpeg, djpegIdleMib);
    row("djpeg -scale 1/8", "-", djpegEighth, djpegIdleMib);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--case") == 0) return runCase(argv[2], argv[3], std::atoi(argv[4]));
    if (argc == 5 && std::strcmp(argv[1], "--make") == 0) {
        const int side = std::atoi(argv[3]);
        writePhoto(argv[2], side * 3 / 2, side, std::strcmp(argv[4], "progressive") == 0);
        return 0;
    }

    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    std::printf("times and peaks of our cases are the decoding alone, in a process that holds the file; djpeg's are\n"
                "whole runs of the tool, from spawn to exit. The reference decoders are libjpeg-turbo %d.%d.%d.\n",
                LIBJPEG_TURBO_VERSION_NUMBER / 1000000,
                LIBJPEG_TURBO_VERSION_NUMBER / 1000 % 1000,
                LIBJPEG_TURBO_VERSION_NUMBER % 1000);
    const std::string stem =
        (std::filesystem::temp_directory_path() / ("jingx-bench-photo-" + std::to_string(getpid()))).string();
    // Made in a process of their own: a progressive encoder holds the whole picture, and a spawned
    // process starts out with the peak of the one that spawned it.
    const auto make = [](const std::string& path, int height, bool progressive) {
        runSpawned(
            {"/proc/self/exe", "--make", path, std::to_string(height), progressive ? "progressive" : "baseline"});
    };
    const std::string tiny = stem + "-tiny.jpg";
    make(tiny, 8, false);
    if (argc > 1) {
        measurePicture("picture", argv[1], tiny, runs);
    } else {
        for (const bool progressive : {false, true}) {
            const std::string path = stem + (progressive ? "-progressive.jpg" : ".jpg");
            std::printf("making a 6000 x 4000 photo-like %s JPEG, quality 90 ...\n",
                        progressive ? "progressive" : "baseline");
            make(path, 4000, progressive);
            measurePicture(progressive ? "progressive photo" : "baseline photo", path, tiny, runs);
            std::filesystem::remove(path);
        }
    }
    std::filesystem::remove(tiny);
    return 0;
}
