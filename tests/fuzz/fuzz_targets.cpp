#include "fuzz_targets.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "codecs/picture_rows.h"
#include "packs/archive.h"
#include "platform/posix/posix_files.h"
#include "whole_picture.h"

using packs::extractArchive;
using text::Bytes;

namespace fuzz {

namespace {

void require(bool holds)
{
    if (!holds) std::abort();
}

void requireWellFormed(const codecs::Image& image)
{
    if (image.empty())
        require(image.width == 0 && image.height == 0 && image.bgra.empty());
    else
        require(image.bgra.size() == static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::size_t i = 0; i + 3 < image.bgra.size(); i += 4) {
        if (image.bgra[i + 3] == 0)
            require(image.bgra[i] == 255 && image.bgra[i + 1] == 255 && image.bgra[i + 2] == 255);
    }
}

// Huge pictures are legal and decoded the same way as small ones, only longer, and a hundred times
// longer still under the sanitizers; the fuzzer learns more from many small ones. So pictures
// larger than this are only opened, and their rows read as far as this goes.
constexpr std::int64_t kPixelsWorthReading = 1 << 22;

// The size comes from opening the rows, which decodes nothing yet.
bool worthDecoding(std::span<const std::uint8_t> bytes)
{
    const auto rows = codecs::openPictureRows(bytes);
    return !rows || static_cast<std::int64_t>(rows->width()) * rows->height() <= kPixelsWorthReading;
}

}  // namespace

void pictureDecoder(std::span<const std::uint8_t> bytes)
{
    if (!worthDecoding(bytes)) return;
    requireWellFormed(codecs::wholePicture(bytes));
    requireWellFormed(codecs::wholePicture(bytes, 64, 48));

    const codecs::Image preview = codecs::decodePreview(bytes, 37, 23);
    requireWellFormed(preview);
    require(preview.empty() || (preview.width == 37 && preview.height == 23));
    for (std::size_t i = 3; i < preview.bgra.size(); i += 4) require(preview.bgra[i] == 255);
}

void pictureRows(std::span<const std::uint8_t> bytes)
{
    const auto rows = codecs::openPictureRows(bytes);
    if (!rows) return;
    require(rows->width() > 0 && rows->height() > 0);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rows->width()) * 3);
    std::int64_t read = 0;
    for (int y = 0; y < rows->height() && read <= kPixelsWorthReading; ++y, read += rows->width()) {
        if (!rows->next(row.data())) return;
    }
}

void archive(std::span<const std::uint8_t> bytes)
{
    // One folder per process, emptied after every input; the drive letters are folders below it.
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("jingx-fuzz-archive-" + std::to_string(getpid()));
    static posix::PosixFiles files(root);
    std::filesystem::create_directories(root / "C");
    require(files.writeFile("C:\\a.zip", Bytes(bytes.begin(), bytes.end())));
    const int result = extractArchive(files, "C:\\a.zip", "D:\\out");
    require(result == 0 || result == 1);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace fuzz
