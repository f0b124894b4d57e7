#include "zip_writer.h"

#include <limits>
#include <stdexcept>

#include <zlib.h>

namespace packmaker {
namespace {

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint32_t kDosFolder = 0x10;
constexpr std::uint32_t kDosArchive = 0x20;
// Host 0 (MS-DOS) in the high byte: the external attributes are then MS-DOS attributes, which is
// what a Windows extractor reads. Low byte: the format version 2.0, the one that brought deflate.
constexpr std::uint16_t kVersionMadeBy = 20;
constexpr std::uint16_t kNeededStored = 10;
constexpr std::uint16_t kNeededDeflated = 20;
// Every entry carries 2026-01-01 12:00:00, so an archive made today equals one made next year.
constexpr std::uint16_t kDosTime = (12 << 11) | (0 << 5) | (0 / 2);
constexpr std::uint16_t kDosDate = ((2026 - 1980) << 9) | (1 << 5) | 1;

std::vector<std::uint8_t> deflateRaw(std::span<const std::uint8_t> data)
{
    z_stream stream{};
    // Negative window bits: raw deflate, without the zlib header and trailer a ZIP entry must not have.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("deflate did not finish");
    }
    return out;
}

std::uint32_t crcOf(std::span<const std::uint8_t> data)
{
    return static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size())));
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::uint32_t size32(std::size_t size)
{
    // Without ZIP64 records every size and offset must fit 32 bits; the packs are far below that.
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        throw std::runtime_error("archive too large for a ZIP without ZIP64");
    }
    return static_cast<std::uint32_t>(size);
}

}  // namespace

void ZipWriter::addFolder(const std::string& name)
{
    entries_.push_back({name, kStored, 0, 0, kDosFolder, {}});
}

void ZipWriter::addFile(const std::string& name, std::span<const std::uint8_t> data)
{
    entries_.push_back({name, kDeflated, crcOf(data), size32(data.size()), kDosArchive, deflateRaw(data)});
}

void ZipWriter::putSharedFields(std::vector<std::uint8_t>& out, const Entry& e)
{
    put16(out, e.method == kStored ? kNeededStored : kNeededDeflated);
    put16(out, 0);  // flags: no data descriptor, names in the system code page
    put16(out, e.method);
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, e.crc);
    put32(out, size32(e.stored.size()));
    put32(out, e.uncompressedSize);
    put16(out, size32(e.name.size()));
    put16(out, 0);  // no extra field
}

std::vector<std::uint8_t> ZipWriter::finish() const
{
    std::vector<std::uint8_t> out;
    std::vector<std::uint32_t> offsets;
    for (const Entry& e : entries_) {
        offsets.push_back(size32(out.size()));
        put32(out, 0x04034B50);
        putSharedFields(out, e);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.insert(out.end(), e.stored.begin(), e.stored.end());
    }

    const std::uint32_t directoryStart = size32(out.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        put32(out, 0x02014B50);
        put16(out, kVersionMadeBy);
        putSharedFields(out, e);
        put16(out, 0);  // file comment
        put16(out, 0);  // disk number
        put16(out, 0);  // internal attributes
        put32(out, e.externalAttributes);
        put32(out, offsets[i]);
        out.insert(out.end(), e.name.begin(), e.name.end());
    }
    const std::uint32_t directorySize = size32(out.size()) - directoryStart;

    put32(out, 0x06054B50);
    put16(out, 0);  // this disk
    put16(out, 0);  // disk with the directory
    put16(out, size32(entries_.size()));
    put16(out, size32(entries_.size()));
    put32(out, directorySize);
    put32(out, directoryStart);
    put16(out, 0);  // no archive comment
    return out;
}

}  // namespace packmaker
