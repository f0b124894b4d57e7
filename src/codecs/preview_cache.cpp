#include "codecs/preview_cache.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace codecs {

Preview PreviewCache::preview(const Bytes& file, int width, int height)
{
    // Size and a 64-bit hash of every byte stand for the bytes: hashing costs a small part of
    // what decoding the same file does, and keeps no copy of it.
    const std::uint64_t hash =
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    const auto same = [&](const Entry& entry) {
        return entry.image && entry.fileSize == file.size() && entry.fileHash == hash && entry.image->width == width &&
               entry.image->height == height;
    };
    auto found = std::find_if(recent_.begin(), recent_.end(), same);
    if (found == recent_.end()) {
        auto image = std::make_shared<const Image>(decodePreview(file, width, height));
        if (image->empty()) return image;
        found = recent_.end() - 1;
        *found = Entry{file.size(), hash, std::move(image)};
    }
    std::rotate(recent_.begin(), found, found + 1);
    return recent_.front().image;
}

}  // namespace codecs
