#include "codecs/preview_preparer.h"

#include <algorithm>

namespace codecs {

namespace {

// The rotation guesses two previews a tick and manual stepping the two neighbours of a position:
// a few of each cover what comes next.
constexpr std::size_t kMostGuesses = 4;
// What is done is kept for the rotation's next step and for a double-click: the pictures the two
// boxes show, the two coming next, and the chosen one at its own size. Each keeps its file's bytes.
constexpr std::size_t kMostDone = 6;

}  // namespace

PreviewPreparer::PreviewPreparer(FileReader read, FileStamper stamp, MadeSignal made)
    : read_(std::move(read)), stamp_(std::move(stamp)), signal_(std::move(made)), helper_([this] { work(); })
{
}

PreviewPreparer::~PreviewPreparer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Nobody is left to look into them but a field on its way out.
        for (const std::deque<Job>* dropped : {&needed_, &guesses_}) {
            for (const Job& job : *dropped) {
                if (!job.file.arrived()) job.file.arrive({});
            }
        }
        needed_.clear();
        guesses_.clear();
    }
    wake_.notify_all();
    helper_.join();
}

bool PreviewPreparer::same(const Job& job, const Text& path, int width, int height)
{
    return job.path == path && job.width == width && job.height == height;
}

void PreviewPreparer::expect(const Text& path, int width, int height)
{
    {
        std::lock_guard lock(mutex_);
        const auto asked = [&](const Job& job) { return same(job, path, width, height); };
        if ((inHand_ && asked(*inHand_)) || std::any_of(needed_.begin(), needed_.end(), asked) ||
            std::any_of(guesses_.begin(), guesses_.end(), asked) || std::any_of(done_.begin(), done_.end(), asked)) {
            return;
        }
        guesses_.push_back(Job{path, SharedBytes::toArrive(), width, height, std::nullopt, nullptr});
        if (guesses_.size() > kMostGuesses) guesses_.pop_front();
    }
    wake_.notify_one();
}

SharedBytes PreviewPreparer::contentsOf(const Text& path, const std::optional<FileStamp>& now)
{
    SharedBytes handed;
    {
        std::lock_guard lock(mutex_);
        // A read the helper has begun or finished counts while the file is as it was then.
        const auto readAsNow = [&](const Job& job) { return job.path == path && job.stamp && job.stamp == now; };
        if (inHand_ && readAsNow(*inHand_)) return inHand_->file;
        const auto found = std::find_if(done_.begin(), done_.end(), readAsNow);
        if (found != done_.end()) return found->file;
        // A guess not begun yet is read now, as it is, before any other guess.
        const auto guessed = std::find_if(guesses_.rbegin(), guesses_.rend(), [&](const Job& job) {
            return job.path == path;
        });
        if (guessed != guesses_.rend()) {
            needed_.push_back(std::move(*guessed));
            guesses_.erase(std::next(guessed).base());
        } else {
            needed_.push_back(Job{path, SharedBytes::toArrive(), 0, 0, std::nullopt, nullptr});
        }
        handed = needed_.back().file;
    }
    wake_.notify_one();
    return handed;
}

Preview PreviewPreparer::previewOf(const SharedBytes& file, int width, int height)
{
    {
        std::lock_guard lock(mutex_);
        const auto ofFile = [&](const Job& job) {
            return job.file.sameAs(file) && job.width == width && job.height == height;
        };
        const auto found = std::find_if(done_.begin(), done_.end(), ofFile);
        if (found != done_.end() && found->made) return found->made;
        // In hand or waiting, it comes with the signal; a guess of it becomes work to do.
        if (inHand_ && ofFile(*inHand_)) return nullptr;
        if (std::any_of(needed_.begin(), needed_.end(), ofFile)) return nullptr;
        const auto guessed = std::find_if(guesses_.begin(), guesses_.end(), ofFile);
        if (guessed != guesses_.end()) {
            needed_.push_back(std::move(*guessed));
            guesses_.erase(guessed);
        } else {
            // Its bytes have arrived, or are read by work that comes before this.
            needed_.push_back(Job{Text(), file, width, height, std::nullopt, nullptr});
        }
    }
    wake_.notify_one();
    return nullptr;
}

void PreviewPreparer::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !needed_.empty() || !guesses_.empty(); });
        if (stopping_) return;
        std::deque<Job>& from = needed_.empty() ? guesses_ : needed_;
        if (&from == &needed_) {
            inHand_ = std::move(from.front());
            from.pop_front();
        } else {
            inHand_ = std::move(from.back());
            from.pop_back();
        }
        Job job = *inHand_;
        lock.unlock();
        if (!job.file.arrived()) {
            // The stamp first: a file changed while it is read then shows as changed.
            job.stamp = stamp_(job.path);
            lock.lock();
            inHand_->stamp = job.stamp;
            lock.unlock();
            job.file.arrive(read_(job.path));
        }
        if (job.width > 0 && job.height > 0) {
            job.made = std::make_shared<const Image>(decodePreview(job.file.bytes(), job.width, job.height));
        }
        lock.lock();
        inHand_.reset();
        const bool made = job.made != nullptr;
        done_.push_front(std::move(job));
        if (done_.size() > kMostDone) done_.pop_back();
        if (made) {
            lock.unlock();
            signal_();
            lock.lock();
        }
    }
}

}  // namespace codecs
