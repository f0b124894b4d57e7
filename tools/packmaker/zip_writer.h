// A minimal ZIP archive writer: one folder entry and deflated files, nothing that varies from
// run to run (fixed date and time, no extra fields, no data descriptors, no archive comment).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace packmaker {

class ZipWriter {
public:
    // A folder entry, name ending in "/": stored, empty, with the MS-DOS folder attribute, so an
    // extractor creates the folder before the files that follow it.
    void addFolder(const std::string& name);
    // A file entry, deflated at the highest level.
    void addFile(const std::string& name, std::span<const std::uint8_t> data);

    // The whole archive: local headers with their data, the central directory, the end record.
    std::vector<std::uint8_t> finish() const;

private:
    struct Entry {
        std::string name;
        std::uint16_t method;
        std::uint32_t crc;
        std::uint32_t uncompressedSize;
        std::uint32_t externalAttributes;
        std::vector<std::uint8_t> stored;  // the bytes as they go into the archive
    };
    // The run of fields that a local header and its central directory record share, from the
    // version needed to extract up to the extra field length.
    static void putSharedFields(std::vector<std::uint8_t>& out, const Entry& e);

    std::vector<Entry> entries_;
};

}  // namespace packmaker
