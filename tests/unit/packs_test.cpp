// The archives linked into the program, unpacked by the program's own code: every file the other
// parts rely on, each what its name says, and an unpack that is whole or leaves nothing. How the
// archives are made (entry order, the folder entries, the tunes' lengths) is the pack maker's to
// keep; packs_match_packmaker holds the committed archives to its output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "app_fixture.h"
#include "codecs/picture_rows.h"
#include "fakes/faulty_files.h"
#include "packs/embedded_packs.h"
#include "packs/unpack.h"
#include "state/whole_files.h"

using packs::musicPackBytes;
using packs::picturePackBytes;
using packs::unpackPack;
using text::Bytes;
using text::Text;

namespace {

using PacksTest = AppFixture;

TEST_F(PacksTest, PicturesAreFourWallpapersAndTwoThumbnails)
{
    unpackPack(app, picturePackBytes(), "D:\\jingx\\tp");
    EXPECT_EQ(namesIn("D:\\jingx\\tp"), (std::vector<Text>{"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"}));
    const struct {
        const char* name;
        int leastWidth, leastHeight, mostWidth, mostHeight;
    } pictures[] = {
        {"1.jpg", 1920, 1080, 4096, 4096},
        {"2.jpg", 1920, 1080, 4096, 4096},
        {"3.jpg", 1920, 1080, 4096, 4096},
        {"4.jpg", 1920, 1080, 4096, 4096},
        {"5.jpg", 160, 100, 160, 100},
        {"6.jpg", 160, 100, 160, 100},
    };
    for (const auto& expected : pictures) {
        SCOPED_TRACE(expected.name);
        const Bytes jpeg = files.readFile(Text("D:\\jingx\\tp\\") + expected.name);
        ASSERT_GE(jpeg.size(), 2u);
        EXPECT_EQ(jpeg[0], 0xFF);
        EXPECT_EQ(jpeg[1], 0xD8);
        const auto rows = codecs::openPictureRows(jpeg);
        ASSERT_TRUE(rows);
        EXPECT_GE(rows->width(), expected.leastWidth);
        EXPECT_GE(rows->height(), expected.leastHeight);
        EXPECT_LE(rows->width(), expected.mostWidth);
        EXPECT_LE(rows->height(), expected.mostHeight);
    }
}

TEST_F(PacksTest, MusicIsFifteenMidiFilesWhoseExtensionsDifferInCase)
{
    unpackPack(app, musicPackBytes(), "D:\\jingx\\yy");
    const std::vector<Text> names = namesIn("D:\\jingx\\yy");
    EXPECT_EQ(names,
              (std::vector<Text>{"MUSIC1.MID",
                                 "MUSIC10.mid",
                                 "MUSIC11.mid",
                                 "MUSIC12.mid",
                                 "MUSIC13.MID",
                                 "MUSIC14.mid",
                                 "MUSIC15.MID",
                                 "MUSIC2.MID",
                                 "MUSIC3.MID",
                                 "MUSIC4.MID",
                                 "MUSIC5.MID",
                                 "MUSIC6.MID",
                                 "MUSIC7.MID",
                                 "MUSIC8.MID",
                                 "MUSIC9.MID"}));
    for (const Text& name : names) {
        const Bytes midi = files.readFile("D:\\jingx\\yy\\" + name);
        ASSERT_GE(midi.size(), 14u) << name;
        EXPECT_EQ(std::memcmp(midi.data(), "MThd", 4), 0) << name;
    }
}

// The pack folder appears only whole, and only where nothing has taken its name; whatever fails,
// neither the folder it was unpacked in nor the archive stays.
TEST_F(PacksTest, AnUnpackIsWholeOrLeavesNothing)
{
    const std::vector<Text> six{"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"};
    FaultyFiles faulty(files);
    state::App onFaulty = appOver(ui, &faulty);
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::uint64_t room;
        int busyTimes;
        std::vector<Text> unpacked;  // what the pack folder holds afterwards
        std::vector<Text> base;      // what the base folder holds
    } cases[] = {
        {"a plain unpack", [] {}, UINT64_MAX, 0, six, {"tp"}},
        {"a disk that fills up", [] {}, 1000, 0, {}, {}},
        {"a scanner reading a new picture for a moment", [] {}, UINT64_MAX, 3, six, {"tp"}},
        {"a scanner reading every new picture for seconds", [] {}, UINT64_MAX, 40, six, {"tp"}},
        {"a scanner that never lets go", [] {}, UINT64_MAX, 1000, {}, {}},
        {"an earlier unpack cut short",
         [&] {
             makeFile("D:\\jingx\\~unpack-1\\tp\\1.jpg");
             makeFile("D:\\jingx\\~unpack-1\\tp\\stray.jpg");
         },
         UINT64_MAX,
         0,
         six,
         {"tp"}},
        {"a pack folder made meanwhile", [&] { makeFile("D:\\jingx\\tp\\mine.jpg"); }, UINT64_MAX, 0, {"mine.jpg"}, {"tp"}},
        {"no temporary folder", [&] { system.temporaryFolder.clear(); }, UINT64_MAX, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files.deleteTree("D:\\jingx");
        system.temporaryFolder = "C:\\Temp";
        files.createFolder("C:\\Temp");
        c.arrange();
        faulty.bytesLeftOnDisk = c.room;
        faulty.folderMoveBusyTimes = c.busyTimes;
        clock.pauses.clear();
        unpackPack(onFaulty, picturePackBytes(), "D:\\jingx\\tp");
        // Nothing waited for when nothing is busy; a few seconds at most when something is.
        EXPECT_EQ(clock.pauses.size(), static_cast<std::size_t>(std::min(c.busyTimes, state::kUnpackedMoveTries - 1)));
        EXPECT_EQ(namesIn("D:\\jingx\\tp"), c.unpacked);
        EXPECT_EQ(namesIn("D:\\jingx"), c.base);
        EXPECT_TRUE(namesIn("C:\\Temp").empty());
    }
}

}  // namespace
