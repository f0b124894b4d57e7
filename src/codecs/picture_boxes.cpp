#include "codecs/picture_boxes.h"

namespace codecs {

std::optional<Preview> PictureBoxes::give(int box, const SharedBytes& file, int width, int height)
{
    waiting_.erase(box);
    // No file, or one that could not be read: nothing to make, and nothing to wait for. A file
    // that holds no picture shows as the empty box too.
    if (file.arrived() && file.empty()) return Preview();
    if (Preview made = preparer_.previewOf(file, width, height)) return made->empty() ? Preview() : made;
    waiting_[box] = Waiting{file, width, height};
    return std::nullopt;
}

std::vector<std::pair<int, Preview>> PictureBoxes::arrived()
{
    std::vector<std::pair<int, Preview>> shown;
    for (auto waiting = waiting_.begin(); waiting != waiting_.end();) {
        const auto& [box, wanted] = *waiting;
        if (Preview made = preparer_.previewOf(wanted.file, wanted.width, wanted.height)) {
            shown.emplace_back(box, made->empty() ? Preview() : made);
            waiting = waiting_.erase(waiting);
        } else {
            ++waiting;
        }
    }
    return shown;
}

}  // namespace codecs
