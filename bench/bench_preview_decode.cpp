// What a camera photo costs the program: its preview at the box's size (decodePreview) and the rows
// a conversion reads (openPictureRows), against a plain full decode through libjpeg as the
// reference, all in one run on the same file. Each case runs in a process of its own, spawned
// afresh rather than forked, so that its peak resident memory (VmHWM) is its own: the mark never
// goes down within a process, and a forked child would start out with the parent's pages.
//
//   bench_preview_decode [picture.jpg] [runs]
//
// Without a picture, a 6000 x 4000 photo-like JPEG (quality 90) is made in the temporary folder.
#include <spawn.h>
#include <sys/wait.h>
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

#include "photo.h"
#include "codecs/picture_decoder.h"
#include "codecs/picture_rows.h"

extern char** environ;

namespace {

constexpr int kBoxWidth = 192;  // the preview boxes of the main window
constexpr int kBoxHeight = 120;

// Sized up front, so that the baseline's peak is the file's bytes once and not a growing copy.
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
    for (int run = 0; run < runs && name != "baseline"; ++run) {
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

Result measure(const char* self, const std::string& name, const std::string& path, int runs)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string runsText = std::to_string(runs);
    const char* argv[] = {self, "--case", name.c_str(), path.c_str(), runsText.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "case %s failed\n", name.c_str());
        std::exit(1);
    }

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--case") == 0) return runCase(argv[2], argv[3], std::atoi(argv[4]));

    std::string path = argc > 1 ? argv[1] : "";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const bool made = path.empty();
    if (made) {
        const std::string name = "jingx-bench-photo-" + std::to_string(getpid()) + ".jpg";
        path = (std::filesystem::temp_directory_path() / name).string();
        std::printf("making a 6000 x 4000 photo-like JPEG, quality 90 ...\n");
        writePhoto(path, 6000, 4000);
    }
    const auto fileBytes = std::filesystem::file_size(path);

    const Result baseline = measure(argv[0], "baseline", path, runs);
    const Result box = measure(argv[0], "box", path, runs);
    const Result rows = measure(argv[0], "rows", path, runs);
    const Result reference = measure(argv[0], "libjpeg", path, runs);
    if (made) std::filesystem::remove(path);

    std::printf("\npicture: %s (%.1f MB), %d runs per case, each case in a fresh process\n",
                made ? "made" : path.c_str(),
                fileBytes / 1e6,
                runs);
    std::printf("reference: plain libjpeg-turbo %d.%d.%d (libjpeg %d API) full decode to RGB, default settings, all\n"
                "rows in one buffer\n",
                LIBJPEG_TURBO_VERSION_NUMBER / 1000000,
                LIBJPEG_TURBO_VERSION_NUMBER / 1000 % 1000,
                LIBJPEG_TURBO_VERSION_NUMBER % 1000,
                JPEG_LIB_VERSION / 10);
    std::printf("peak memory is VmHWM of the case's process; \"added\" is that minus the baseline process, which only\n"
                "reads the file\n\n");
    std::printf("%-34s %-13s %10s %10s %10s %10s %9s %9s\n",
                "case",
                "output",
                "median ms",
                "min ms",
                "peak MiB",
                "added MiB",
                "time/ref",
                "mem/ref");
    std::printf("%-34s %-13s %10s %10s %10.1f %10s %9s %9s\n",
                "baseline: read the file only",
                "-",
                "-",
                "-",
                baseline.peakMib,
                "-",
                "-",
                "-");
    const double referenceAdded = reference.peakMib - baseline.peakMib;
    const auto row = [&](const char* name, const Result& r) {
        const double added = r.peakMib - baseline.peakMib;
        std::printf("%-34s %-13s %10.1f %10.1f %10.1f %10.1f %8.2fx %8.2fx\n",
                    name,
                    sizeText(r.size).c_str(),
                    r.medianMs,
                    r.minMs,
                    r.peakMib,
                    added,
                    r.medianMs / reference.medianMs,
                    added / referenceAdded);
    };
    row("decodePreview, 192 x 120 exactly", box);
    row("openPictureRows, every row", rows);
    row("reference: libjpeg full decode", reference);
    return 0;
}
