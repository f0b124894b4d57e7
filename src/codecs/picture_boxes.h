// What each picture box shows while its previews are made on the helper thread. A box given bytes
// whose preview is not made yet keeps what it shows until it is; a box given newer bytes meanwhile
// shows only the newer ones, whenever the older preview comes.
#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "codecs/preview_preparer.h"

namespace codecs {

class PictureBoxes {
public:
    explicit PictureBoxes(PreviewPreparer& preparer) : preparer_(preparer) {}

    // The box is to show the picture of these bytes at width x height: what it shows now (null
    // for the empty box), or nothing while the preview is made.
    std::optional<Preview> give(int box, const SharedBytes& file, int width, int height);
    // The boxes whose preview has come since, each with what it shows now.
    std::vector<std::pair<int, Preview>> arrived();

private:
    struct Waiting {
        SharedBytes file;
        int width = 0;
        int height = 0;
    };
    PreviewPreparer& preparer_;
    std::map<int, Waiting> waiting_;
};

}  // namespace codecs
