// A picture file's whole contents, held by every field that shows, selects or applies the picture
// without a copy: nobody changes them once they are there, so sharing them cannot be told from
// copying them. They may still be on their way from the helper thread that reads files ahead of
// need: the window thread hands them on at once, and only whoever looks into them waits.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "text/text.h"

namespace previews {

using text::Bytes;

// Whoever fetches bytes that are still on their way, told when somebody is about to wait for them:
// a helper that runs at a low priority must not be left there while the window thread waits.
class Fetcher {
public:
    virtual void waitBegins() = 0;
    virtual void waitEnds() = 0;

protected:
    ~Fetcher() = default;
};

class SharedBytes {
public:
    SharedBytes() : SharedBytes(Bytes{}) {}
    explicit SharedBytes(Bytes bytes) : slot_(std::make_shared<Slot>())
    {
        slot_->bytes = std::move(bytes);
        slot_->arrived = true;
    }
    // Bytes that arrive later, by arrive() on this or any copy. The fetcher outlives every wait:
    // it makes them arrive, empty if need be, before it goes.
    static SharedBytes toArrive(Fetcher* fetcher = nullptr)
    {
        SharedBytes bytes(std::make_shared<Slot>());
        bytes.slot_->fetcher = fetcher;
        return bytes;
    }

    // Once only, on the thread that fetched them.
    void arrive(Bytes bytes) const
    {
        {
            std::lock_guard lock(slot_->mutex);
            slot_->bytes = std::move(bytes);
            slot_->arrived = true;
        }
        slot_->wake.notify_all();
    }
    bool arrived() const
    {
        std::lock_guard lock(slot_->mutex);
        return slot_->arrived;
    }
    // Waits for them when they are still on their way.
    const Bytes& bytes() const
    {
        if (!arrived() && slot_->fetcher) {
            slot_->fetcher->waitBegins();
            wait();
            slot_->fetcher->waitEnds();
        }
        return wait();
    }
    bool empty() const { return bytes().empty(); }
    // Whether both hold the very same bytes, not merely equal ones; this never waits.
    bool sameAs(const SharedBytes& other) const { return slot_ == other.slot_; }

private:
    struct Slot {
        std::mutex mutex;
        std::condition_variable wake;
        bool arrived = false;
        Bytes bytes;
        Fetcher* fetcher = nullptr;
    };
    explicit SharedBytes(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}

    const Bytes& wait() const
    {
        std::unique_lock lock(slot_->mutex);
        slot_->wake.wait(lock, [this] { return slot_->arrived; });
        return slot_->bytes;
    }

    std::shared_ptr<Slot> slot_;
};

}  // namespace previews
