// The real media interface under Windows (or Wine): what the player relies on from it.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <windows.h>

#include "music/media_player.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_media.h"
#include "temp_folder.h"
#include "wave_file.h"

using music::kPlayingMode;
using music::MediaPlayer;
using text::Bytes;
using text::Text;

namespace {

class Win32MediaTest : public ::testing::Test {
protected:
    TempFolder folder;
    Text base = folder.path().string();
    win32::Win32Media media;
    win32::Win32Files files;
    win32::Win32Clock clock;
};

TEST_F(Win32MediaTest, ShortFormsAndTheTemporaryFolder)
{
    const Text longName = base + "\\a rather long name.wav";
    files.writeFile(longName, silentWave(100));
    const Text shortForm = media.shortPathName(longName);
    ASSERT_FALSE(shortForm.empty());
    EXPECT_EQ(shortForm.find(' '), Text::npos);
    EXPECT_NE(GetFileAttributesA(shortForm.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(media.shortPathName(base + "\\missing.wav"), "");

    const Text temp = media.tempFolder();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '\\');
    EXPECT_TRUE(files.isFolder(temp));
}

TEST_F(Win32MediaTest, APlayerOpensAWaveFileAndNothingElse)
{
    const Text wave = base + "\\spaced name.wav";
    files.writeFile(wave, silentWave(100));
    files.writeFile(base + "\\not music.mid", Bytes{'M', 'T', 'h', 'x'});

    MediaPlayer player(media, files, clock);
    EXPECT_NE(player.statusMode(), kPlayingMode);
    ASSERT_TRUE(player.open(wave, 0));
    EXPECT_NE(player.statusMode(), kPlayingMode);
    const Text opened = player.alias();
    player.close();
    EXPECT_NE(media.sendCommand("play " + opened), 0u);  // closed: the alias names nothing now

    EXPECT_FALSE(player.open(base + "\\not music.mid", 0));
    EXPECT_FALSE(player.open(base + "\\missing.wav", 0));
    EXPECT_EQ(player.alias(), "");
}

}  // namespace
#endif
