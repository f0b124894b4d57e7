// What each fuzz target does with one input, shared by the libFuzzer programs and by the unit test
// that replays the kept corpora. Each returns only when the outcome keeps its contract and aborts
// otherwise, so a fuzzer finds wrong results as well as crashes.
#pragma once

#include <cstdint>
#include <span>

namespace fuzz {

// wholePicture (with and without a fit box, for small pictures) and decodePreview.
void pictureDecoder(std::span<const std::uint8_t> bytes);
// openPictureRows, every row read as a conversion reads them.
void pictureRows(std::span<const std::uint8_t> bytes);
// extractArchive of the bytes as a ZIP file, into a fresh folder.
void archive(std::span<const std::uint8_t> bytes);

}  // namespace fuzz
