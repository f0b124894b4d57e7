// Where the fields of a Windows bitmap's headers stand, counted from the start of the file: the
// 14-byte file header, then the picture header, of which the 12-byte core header of OS/2 1.x holds
// the first fields in 16 bits and BITMAPINFOHEADER (40 bytes) and its later forms in 32. Little
// endian throughout. Read by the BMP reader and written by the wallpaper bitmap's writer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace codecs::bmp {

// The file header.
inline constexpr std::size_t kSignature = 0;     // "BM"
inline constexpr std::size_t kFileSize = 2;      // 32 bits: a bitmap file is under 4 GiB
inline constexpr std::size_t kPixelsOffset = 10;  // where the rows begin
inline constexpr std::size_t kFileHeaderSize = 14;

// The picture header, whichever its form.
inline constexpr std::size_t kHeaderSize = 14;
inline constexpr std::uint32_t kCoreHeaderSize = 12;
inline constexpr std::uint32_t kInfoHeaderSize = 40;

// The core header's 16-bit fields.
inline constexpr std::size_t kCoreWidth = 18;
inline constexpr std::size_t kCoreHeight = 20;
inline constexpr std::size_t kCoreBitsPerPixel = 24;

// BITMAPINFOHEADER's; a negative height means the rows run top-down.
inline constexpr std::size_t kWidth = 18;
inline constexpr std::size_t kHeight = 22;
inline constexpr std::size_t kPlanes = 26;
inline constexpr std::size_t kBitsPerPixel = 28;
inline constexpr std::size_t kCompression = 30;
inline constexpr std::size_t kColoursUsed = 46;
// The colour masks, inside the header from its V2 form (52 bytes) on, alpha from V3 (56 bytes).
inline constexpr std::size_t kMasks = 54;
inline constexpr std::size_t kAlphaMask = 66;
inline constexpr std::uint32_t kV2HeaderSize = 52;
inline constexpr std::uint32_t kV3HeaderSize = 56;

// The headers of a plain bitmap: the file header and BITMAPINFOHEADER, rows right after them.
inline constexpr std::uint32_t kPlainHeadersSize = kFileHeaderSize + kInfoHeaderSize;

}  // namespace codecs::bmp
