#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "codecs/picture_boxes.h"
#include "codecs/preview_preparer.h"
#include "fixtures.h"

using text::Bytes;
using text::SharedBytes;
using text::Text;

namespace {

using codecs::PictureBoxes;
using codecs::Preview;
using codecs::PreviewPreparer;
using platform::FileStamp;
using namespace std::chrono_literals;

// Files the test writes while the helper thread reads them, each with the time it was last
// written, and how often each was read.
class Disk {
public:
    void write(const Text& path, const Bytes& bytes, std::int64_t time = 1)
    {
        std::lock_guard lock(mutex_);
        files_[path] = {bytes, time};
    }
    void remove(const Text& path)
    {
        std::lock_guard lock(mutex_);
        files_.erase(path);
    }
    int reads(const Text& path)
    {
        std::lock_guard lock(mutex_);
        return reads_[path];
    }
    std::optional<FileStamp> stamp(const Text& path)
    {
        std::lock_guard lock(mutex_);
        const auto found = files_.find(path);
        if (found == files_.end()) return std::nullopt;
        return FileStamp{found->second.first.size(), found->second.second};
    }
    // A preparer over this disk, each read taking its time.
    std::unique_ptr<PreviewPreparer> preparer(std::chrono::milliseconds slowness = 0ms)
    {
        return std::make_unique<PreviewPreparer>(
            [this, slowness](const Text& path) {
                {
                    std::lock_guard lock(mutex_);
                    ++reads_[path];
                }
                std::this_thread::sleep_for(slowness);
                std::lock_guard lock(mutex_);
                const auto found = files_.find(path);
                return found == files_.end() ? Bytes() : found->second.first;
            },
            [this](const Text& path) { return stamp(path); },
            [this] {
                std::lock_guard lock(mutex_);
                ++signals_;
            });
    }
    int signals()
    {
        std::lock_guard lock(mutex_);
        return signals_;
    }

private:
    std::mutex mutex_;
    std::map<Text, std::pair<Bytes, std::int64_t>> files_;
    std::map<Text, int> reads_;
    int signals_ = 0;
};

// The helper works at its own pace: the test waits for it, for a long while at most.
template <typename Condition>
bool eventually(Condition condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

TEST(PreviewPreparerTest, BytesReadAheadAreHandedOverOnlyWhileTheFileIsTheOneRead)
{
    const Bytes picture = fixture("w1.bmp");
    Bytes longer = picture;
    longer.push_back(0);
    Bytes changed = picture;
    changed.back() ^= 0xFF;  // one colour byte of the last pixel
    const struct {
        const char* name;
        std::optional<Bytes> nowHolds;  // nothing: the file has gone
        std::int64_t nowWritten;
        bool handedOver;
    } cases[] = {
        {"as it was", picture, 1, true},
        {"another size", longer, 1, false},
        {"written again since, same size", changed, 2, false},
        {"gone", std::nullopt, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Disk disk;
        disk.write("D:\\a.bmp", picture);
        auto preparer = disk.preparer();
        preparer->expect("D:\\a.bmp", 186, 114);
        ASSERT_TRUE(eventually([&] { return disk.signals() == 1; }));
        if (c.nowHolds) {
            disk.write("D:\\a.bmp", *c.nowHolds, c.nowWritten);
        } else {
            disk.remove("D:\\a.bmp");
        }

        const SharedBytes handed = preparer->contentsOf("D:\\a.bmp", disk.stamp("D:\\a.bmp"));
        EXPECT_EQ(handed.bytes(), c.nowHolds.value_or(Bytes{}));
        EXPECT_EQ(disk.reads("D:\\a.bmp"), c.handedOver ? 1 : 2);
        // The preview made ahead is shown only for the bytes it was made from.
        PictureBoxes boxes(*preparer);
        const auto shown = boxes.give(1, handed, 186, 114);
        EXPECT_EQ(shown.has_value(), c.handedOver || !c.nowHolds);
        if (!c.nowHolds) {
            EXPECT_EQ(*shown, nullptr);  // the empty box
        }
    }
}

TEST(PreviewPreparerTest, ABoxShowsOnlyTheNewestPictureItWasGivenAndOnlyOnceItIsMade)
{
    Disk disk;
    const Bytes pictures[] = {fixture("w1.bmp"), fixture("w2.bmp"), fixture("w3.bmp")};
    for (int i = 0; i < 3; ++i) disk.write("D:\\" + std::to_string(i) + ".bmp", pictures[i]);
    disk.write("D:\\not-a-picture.bmp", Bytes{'t', 'x', 't'});
    auto preparer = disk.preparer(100ms);
    PictureBoxes boxes(*preparer);
    const SharedBytes older = preparer->contentsOf("D:\\0.bmp", std::nullopt);
    const SharedBytes newer = preparer->contentsOf("D:\\1.bmp", std::nullopt);
    EXPECT_FALSE(boxes.give(1, older, 186, 114));  // the box keeps what it shows
    EXPECT_FALSE(boxes.give(1, newer, 186, 114));
    EXPECT_FALSE(boxes.give(2, preparer->contentsOf("D:\\not-a-picture.bmp", std::nullopt), 186, 114));
    std::map<int, Preview> shown;
    ASSERT_TRUE(eventually([&] {
        for (auto& [box, picture] : boxes.arrived()) EXPECT_TRUE(shown.emplace(box, picture).second) << box;
        return shown.size() == 2;
    }));
    ASSERT_TRUE(shown[1]);
    EXPECT_EQ(shown[1]->bgra, codecs::decodePreview(pictures[1], 186, 114).bgra);
    EXPECT_EQ(shown[2], nullptr);  // a file that holds no picture: the empty box

    // Given to a box of the same size, the same bytes show at once, and nothing more arrives.
    const auto again = boxes.give(3, newer, 186, 114);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, shown[1]);
    EXPECT_TRUE(boxes.give(3, SharedBytes(), 186, 114));
    EXPECT_EQ(*boxes.give(3, SharedBytes(), 186, 114), nullptr);
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(boxes.arrived().empty());
}

TEST(PreviewPreparerTest, GoingAwayFinishesTheWorkInHandAndDropsTheRest)
{
    Disk disk;
    for (const char* path : {"D:\\1.bmp", "D:\\2.bmp", "D:\\3.bmp"}) disk.write(path, fixture("w1.bmp"));
    SharedBytes first, dropped;
    {
        auto preparer = disk.preparer(300ms);
        first = preparer->contentsOf("D:\\1.bmp", std::nullopt);
        ASSERT_TRUE(eventually([&] { return disk.reads("D:\\1.bmp") == 1; }));
        dropped = preparer->contentsOf("D:\\2.bmp", std::nullopt);
        preparer->expect("D:\\3.bmp", 186, 114);
    }
    EXPECT_EQ(first.bytes(), fixture("w1.bmp"));
    EXPECT_TRUE(dropped.bytes().empty());  // arrives empty rather than never
    EXPECT_EQ(disk.reads("D:\\2.bmp") + disk.reads("D:\\3.bmp"), 0);
}

}  // namespace
