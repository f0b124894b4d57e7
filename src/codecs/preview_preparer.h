// Previews made ahead of need on a helper thread of their own. Told which file a picture box will
// probably show next and the box's inner size, the helper reads the file and makes its preview
// while the window thread goes on answering the user; when the box is then given the file, the
// preview is there. What the helper makes is a pure function of the bytes it read and the size:
// it shares nothing with the window thread but what lies behind the lock here, and a preview is
// found only by the key of the very bytes it was made from.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "codecs/file_key.h"
#include "codecs/picture_decoder.h"
#include "text/text.h"

namespace codecs {

using text::Bytes;
using text::Text;

using Preview = std::shared_ptr<const Image>;

class PreviewPreparer {
public:
    // Reads a whole file, empty on any failure. It runs on the helper thread, beside whatever the
    // window thread does, and must be safe there.
    using FileReader = std::function<Bytes(const Text& path)>;

    explicit PreviewPreparer(FileReader read);
    // Waits for the preview in the making, if any, and drops the requests still waiting: no
    // thread outlives the preparer.
    ~PreviewPreparer();
    PreviewPreparer(const PreviewPreparer&) = delete;
    PreviewPreparer& operator=(const PreviewPreparer&) = delete;

    // Asks for the preview of the file at width x height. A request already waiting, in the
    // making or made is not repeated. The newest waiting request is made first, and the oldest
    // gives way when too many wait: the newest say best what comes next.
    void prepare(const Text& path, int width, int height);
    // The preview made at width x height from a file whose bytes have this key; null when none is.
    Preview prepared(const FileKey& file, int width, int height) const;

private:
    struct Request {
        Text path;
        int width = 0;
        int height = 0;

        bool operator==(const Request&) const = default;
    };
    struct Made {
        Request request;
        FileKey file;
        Preview image;
    };

    void work();

    const FileReader read_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> waiting_;
    std::optional<Request> making_;
    std::deque<Made> made_;  // the newest first
    bool stopping_ = false;
    std::thread helper_;  // last, so that it starts with everything above in place
};

}  // namespace codecs
