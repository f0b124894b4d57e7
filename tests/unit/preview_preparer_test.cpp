#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "codecs/preview_cache.h"
#include "codecs/preview_preparer.h"
#include "fixtures.h"

using text::Bytes;
using text::Text;

namespace {

using codecs::keyOf;
using codecs::Preview;
using codecs::PreviewCache;
using codecs::PreviewPreparer;
using namespace std::chrono_literals;

// Files the test writes while the helper thread reads them, and how often each was read.
class Disk {
public:
    void write(const Text& path, const Bytes& bytes)
    {
        std::lock_guard lock(mutex_);
        files_[path] = bytes;
    }
    int reads(const Text& path)
    {
        std::lock_guard lock(mutex_);
        return reads_[path];
    }
    int allReads()
    {
        std::lock_guard lock(mutex_);
        int all = 0;
        for (const auto& [path, count] : reads_) all += count;
        return all;
    }
    PreviewPreparer::FileReader reader(std::chrono::milliseconds slowness = 0ms)
    {
        return [this, slowness](const Text& path) {
            Bytes bytes;
            {
                std::lock_guard lock(mutex_);
                ++reads_[path];
                if (const auto found = files_.find(path); found != files_.end()) bytes = found->second;
            }
            std::this_thread::sleep_for(slowness);
            return bytes;
        };
    }

private:
    std::mutex mutex_;
    std::map<Text, Bytes> files_;
    std::map<Text, int> reads_;
};

// The helper works at its own pace: the test waits for what it made, for a long while at most.
Preview waitForPrepared(const PreviewPreparer& preparer, const Bytes& file, int width, int height)
{
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    Preview made;
    while (!(made = preparer.prepared(keyOf(file), width, height)) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(5ms);
    }
    return made;
}

TEST(PreviewPreparerTest, APreparedPreviewIsTakenOnlyForTheBytesItWasMadeFrom)
{
    Disk disk;
    const Bytes file = fixture("w1.bmp");
    disk.write("D:\\a.bmp", file);
    PreviewPreparer preparer(disk.reader());
    preparer.prepare("D:\\a.bmp", 186, 114);
    const Preview prepared = waitForPrepared(preparer, file, 186, 114);
    ASSERT_TRUE(prepared && !prepared->empty());
    EXPECT_EQ(prepared->bgra, codecs::decodePreview(file, 186, 114).bgra);

    // What the window thread read when the box was given the file: the same bytes, or bytes the
    // file had been changed to since the helper read it.
    Bytes changed = file;
    changed.back() ^= 0xFF;  // one colour byte of the last pixel
    const struct {
        const char* name;
        const Bytes& read;
        int width, height;
        bool takesPrepared;
    } cases[] = {
        {"the same bytes", file, 186, 114, true},
        {"one byte changed", changed, 186, 114, false},
        {"another box size", file, 93, 90, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewCache cache(&preparer);
        const Preview shown = cache.preview(c.read, c.width, c.height);
        EXPECT_EQ(shown == prepared, c.takesPrepared);
        EXPECT_EQ(shown->bgra, codecs::decodePreview(c.read, c.width, c.height).bgra);
    }
}

TEST(PreviewPreparerTest, EachRequestIsMadeOnceAndOnlyTheLastFewAreKept)
{
    Disk disk;
    const Bytes files[] = {
        fixture("w1.bmp"), fixture("w2.bmp"), fixture("w3.bmp"), fixture("w4.bmp"), fixture("w1.jpg")};
    const Text paths[] = {"D:\\1.bmp", "D:\\2.bmp", "D:\\3.bmp", "D:\\4.bmp", "D:\\5.jpg"};
    for (int i = 0; i < 5; ++i) disk.write(paths[i], files[i]);
    PreviewPreparer preparer(disk.reader());
    preparer.prepare(paths[0], 186, 114);
    ASSERT_TRUE(waitForPrepared(preparer, files[0], 186, 114));
    preparer.prepare(paths[0], 186, 114);
    for (int i = 1; i < 5; ++i) {
        preparer.prepare(paths[i], 186, 114);
        ASSERT_TRUE(waitForPrepared(preparer, files[i], 186, 114)) << i;
    }
    EXPECT_EQ(disk.reads(paths[0]), 1);
    EXPECT_FALSE(preparer.prepared(keyOf(files[0]), 186, 114));  // the oldest gave way
    EXPECT_TRUE(preparer.prepared(keyOf(files[1]), 186, 114));
}

TEST(PreviewPreparerTest, GoingAwayWaitsForThePreviewInTheMakingAndDropsTheRest)
{
    Disk disk;
    for (const char* path : {"D:\\1.bmp", "D:\\2.bmp", "D:\\3.bmp"}) disk.write(path, fixture("w1.bmp"));
    {
        PreviewPreparer preparer(disk.reader(300ms));
        for (const char* path : {"D:\\1.bmp", "D:\\2.bmp", "D:\\3.bmp"}) preparer.prepare(path, 186, 114);
        while (disk.allReads() == 0) std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(disk.allReads(), 1);
}

}  // namespace
