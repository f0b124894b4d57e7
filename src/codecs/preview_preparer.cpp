#include "codecs/preview_preparer.h"

#include <algorithm>

namespace codecs {

namespace {

// The rotation asks for two previews a tick and manual stepping for the two neighbours of a
// position: a few of each cover what comes next, and keep the memory to a few small previews and
// one file at a time.
constexpr std::size_t kMostWaiting = 4;
constexpr std::size_t kMostMade = 4;

}  // namespace

PreviewPreparer::PreviewPreparer(FileReader read) : read_(std::move(read)), helper_([this] { work(); }) {}

PreviewPreparer::~PreviewPreparer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.clear();
    }
    wake_.notify_all();
    helper_.join();
}

void PreviewPreparer::prepare(const Text& path, int width, int height)
{
    Request request{path, width, height};
    {
        std::lock_guard lock(mutex_);
        const auto sameRequest = [&](const Made& made) { return made.request == request; };
        if (making_ == request || std::find(waiting_.begin(), waiting_.end(), request) != waiting_.end() ||
            std::any_of(made_.begin(), made_.end(), sameRequest)) {
            return;
        }
        waiting_.push_back(std::move(request));
        if (waiting_.size() > kMostWaiting) waiting_.pop_front();
    }
    wake_.notify_one();
}

Preview PreviewPreparer::prepared(const FileKey& file, int width, int height) const
{
    std::lock_guard lock(mutex_);
    for (const Made& made : made_) {
        if (made.file == file && made.request.width == width && made.request.height == height) return made.image;
    }
    return nullptr;
}

void PreviewPreparer::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        // The newest request first: what the user did last says best what comes next.
        making_ = std::move(waiting_.back());
        waiting_.pop_back();
        const Request request = *making_;
        lock.unlock();
        Made made{request, {}, nullptr};
        {
            // The file is read and let go of here, outside the lock.
            const Bytes file = read_(request.path);
            made.file = keyOf(file);
            made.image = std::make_shared<const Image>(decodePreview(file, request.width, request.height));
        }
        lock.lock();
        making_.reset();
        made_.push_front(std::move(made));
        if (made_.size() > kMostMade) made_.pop_back();
    }
}

}  // namespace codecs
