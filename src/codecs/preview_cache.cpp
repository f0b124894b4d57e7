#include "codecs/preview_cache.h"

#include <algorithm>

namespace codecs {

Preview PreviewCache::preview(const Bytes& file, int width, int height)
{
    const FileKey key = keyOf(file);
    const auto same = [&](const Entry& entry) {
        return entry.image && entry.file == key && entry.image->width == width && entry.image->height == height;
    };
    auto found = std::find_if(recent_.begin(), recent_.end(), same);
    if (found == recent_.end()) {
        Preview image = preparer_ ? preparer_->prepared(key, width, height) : nullptr;
        if (!image) image = std::make_shared<const Image>(decodePreview(file, width, height));
        if (image->empty()) return image;
        found = recent_.end() - 1;
        *found = Entry{key, std::move(image)};
    }
    std::rotate(recent_.begin(), found, found + 1);
    return recent_.front().image;
}

}  // namespace codecs
