// Previews of picture files, each made once at the exact size a picture box shows it and shared
// from then on. The rotation shows the upcoming picture in one box and, a step later, the same
// file in the other: the second box takes the preview already made instead of decoding again.
// A preview the preparer made ahead is taken the same way, when the bytes are the ones it was made
// from.
#pragma once

#include <array>

#include "codecs/file_key.h"
#include "codecs/preview_preparer.h"
#include "text/text.h"

namespace codecs {

using text::Bytes;

class PreviewCache {
public:
    // Previews are made here, on the calling thread, unless the preparer has one ready.
    explicit PreviewCache(const PreviewPreparer* preparer = nullptr) : preparer_(preparer) {}

    // The file's picture stretched to width x height; empty when it holds none.
    Preview preview(const Bytes& file, int width, int height);

private:
    struct Entry {
        FileKey file;
        Preview image;
    };
    const PreviewPreparer* preparer_;
    // The last few previews handed out, most recent first. Three cover the rotation: the new
    // upcoming picture, the one moving over, and the one it replaces.
    std::array<Entry, 4> recent_{};
};

}  // namespace codecs
