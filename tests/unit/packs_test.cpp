// The archives linked into the program, unpacked by the program's own code: every file the other
// parts rely on, and each what its name says. How the archives are made (entry order, the folder
// entries, the tunes' lengths) is the pack maker's to keep; packs_match_packmaker holds the
// committed archives to its output.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app_fixture.h"
#include "codecs/picture_rows.h"
#include "packs/embedded_packs.h"
#include "packs/unpack.h"

using packs::musicPackBytes;
using packs::picturePackBytes;
using packs::unpackPack;
using text::Bytes;
using text::Text;

namespace {

class PacksTest : public AppFixture {
protected:
    std::vector<Text> filesIn(const Text& folder)
    {
        std::vector<Text> names;
        auto listing = files.newListing();
        for (Text name = listing->start(folder + "\\*.*", platform::ListMode::Files); !name.empty();
             name = listing->next(platform::ListMode::Files)) {
            names.push_back(name);
        }
        return names;
    }
};

TEST_F(PacksTest, PicturesAreFourWallpapersAndTwoThumbnails)
{
    unpackPack(files, system, picturePackBytes(), "D:\\jingx");
    EXPECT_EQ(filesIn("D:\\jingx\\tp"), (std::vector<Text>{"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"}));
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
    unpackPack(files, system, musicPackBytes(), "D:\\jingx");
    const std::vector<Text> names = filesIn("D:\\jingx\\yy");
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

}  // namespace
