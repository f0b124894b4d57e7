// Previews of picture files, each made once at the exact size a picture box shows it and shared
// from then on. The rotation shows the upcoming picture in one box and, a step later, the same
// file in the other: the second box takes the preview already made instead of decoding again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "codecs/picture_decoder.h"
#include "text/text.h"

namespace codecs {

using text::Bytes;

using Preview = std::shared_ptr<const Image>;

class PreviewCache {
public:
    // The file's picture stretched to width x height; empty when it holds none.
    Preview preview(const Bytes& file, int width, int height);

private:
    struct Entry {
        std::size_t fileSize = 0;
        std::uint64_t fileHash = 0;
        Preview image;
    };
    // The last few previews handed out, most recent first. Three cover the rotation: the new
    // upcoming picture, the one moving over, and the one it replaces.
    std::array<Entry, 4> recent_{};
};

}  // namespace codecs
