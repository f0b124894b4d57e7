// Picture files read and previews made on a helper thread of their own, so that the window thread
// never waits for a file or a decoder. Told which file a picture box will probably show next and
// the box's inner size, the helper reads the file and makes its preview ahead of need; when the
// box is then given the file, its bytes are handed over if the file is still the one read, and the
// preview is there. Whatever else is asked for, a file to read or a preview to make, the helper
// does before any guess about what comes next. A preview is a pure function of the bytes it was
// made from and the size; the helper shares nothing with the window thread but what lies behind
// the lock here and the bytes it hands over, which nobody changes.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "codecs/picture_decoder.h"
#include "platform/files.h"
#include "text/shared_bytes.h"

namespace codecs {

using platform::FileStamp;
using text::Bytes;
using text::SharedBytes;
using text::Text;

using Preview = std::shared_ptr<const Image>;

class PreviewPreparer {
public:
    // Both run on the helper thread, beside whatever the window thread does, and must be safe
    // there: the whole file, empty on any failure; its stamp, nothing when it is not there.
    using FileReader = std::function<Bytes(const Text& path)>;
    using FileStamper = std::function<std::optional<FileStamp>(const Text& path)>;
    // Called on the helper thread each time it has made a preview: one asked for may be there.
    using MadeSignal = std::function<void()>;

    PreviewPreparer(FileReader read, FileStamper stamp, MadeSignal made);
    // Finishes the work in hand, if any, and drops the rest; bytes still to come arrive empty. No
    // thread outlives the preparer.
    ~PreviewPreparer();
    PreviewPreparer(const PreviewPreparer&) = delete;
    PreviewPreparer& operator=(const PreviewPreparer&) = delete;

    // The file will probably be shown at width x height soon. A guess already waiting, in hand or
    // made is not repeated. The newest guess is made first, and the oldest gives way when too many
    // wait: the newest say best what comes next.
    void expect(const Text& path, int width, int height);
    // The whole contents of the file as it is now: those read ahead when the file still has the
    // stamp it had then (`now`), else those the helper reads next. Handed over at once, read or
    // still on their way.
    SharedBytes contentsOf(const Text& path, const std::optional<FileStamp>& now);
    // The preview of these very bytes at width x height when it is made; otherwise null, and the
    // helper makes it before any guess and signals when it is there.
    Preview previewOf(const SharedBytes& file, int width, int height);

private:
    struct Job {
        Text path;  // read into `file` unless it has arrived
        SharedBytes file;
        int width = 0;  // no preview at 0: the bytes alone are wanted
        int height = 0;
        std::optional<FileStamp> stamp;  // the file's as the helper read it
        Preview made;
    };

    void work();
    static bool same(const Job& job, const Text& path, int width, int height);

    const FileReader read_;
    const FileStamper stamp_;
    const MadeSignal signal_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> needed_;   // oldest first, each done in turn
    std::deque<Job> guesses_;  // oldest first, newest done first
    std::optional<Job> inHand_;
    std::deque<Job> done_;  // the newest first
    bool stopping_ = false;
    std::thread helper_;  // last, so that it starts with everything above in place
};

}  // namespace codecs
