// What stands for a picture file's bytes where previews are looked up: its size and a 64-bit hash
// of every byte. Two different files agree on both by chance about once in 2^64, and the key keeps
// no copy of a file that may run to tens of megabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace codecs {

struct FileKey {
    std::size_t size = 0;
    std::uint64_t hash = 0;

    bool operator==(const FileKey&) const = default;
};

FileKey keyOf(std::span<const std::uint8_t> file);

}  // namespace codecs
