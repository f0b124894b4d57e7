#include <gtest/gtest.h>

#include <functional>

#include "app_fixture.h"
#include "music/media_player.h"

using music::kPlayingMode;
using music::MediaPlayer;
using text::Text;

namespace {

class MediaPlayerTest : public AppFixture {
protected:
    MediaPlayer player{media, files, clock, "C:\\Temp\\"};

    // The open command the player sends for one device type; the clock stands at 1000 = 0x3e8.
    static Text openCommand(const Text& element, const Text& type, const Text& alias = "3e8")
    {
        const Text command = "open \"" + element + "\" type " + type + " Alias " + alias;
        const bool audioOnly = type == "sequencer" || type == "waveaudio";
        return audioOnly ? command : command + " parent 4660 style child";
    }
};

TEST_F(MediaPlayerTest, OpenOffersTheQuotedPathToEachTypeInOrderUntilOneTakesIt)
{
    media.opens = [](const Text&, const Text& type) { return type == "waveaudio"; };
    ASSERT_TRUE(player.open("D:\\My Music\\a b.wav", 0x1234));
    std::vector<Text> expected;
    for (const char* type : {"digitalvideo",
                             "AviVideo",
                             "MPEGVideo",
                             "MPEGVideo2",
                             "ATIMPEGVIDEO",
                             "DvdVideo",
                             "sequencer",
                             "waveaudio"}) {
        expected.push_back(openCommand("D:\\My Music\\a b.wav", type));
    }
    EXPECT_EQ(media.commands, expected);
    EXPECT_EQ(player.alias(), "3e8");
}

TEST_F(MediaPlayerTest, TheShortFormIsUsedWhenOneComesBackAndTheLongPathOtherwise)
{
    const struct {
        const char* path;
        const char* shortForm;  // what the system gives, "" for nothing
        const char* element;
    } cases[] = {
        {"D:\\Long Folder\\piece.mid", "D:\\LONGFO~1\\piece.mid", "D:\\LONGFO~1\\piece.mid"},
        {"D:\\gone\\piece.mid", "", "D:\\gone\\piece.mid"},
        // A name made to look like more words of the command stays one quoted name.
        {"D:\\m\\a.mid type waveaudio alias x", "", "D:\\m\\a.mid type waveaudio alias x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        media.commands.clear();
        media.modes.clear();
        if (*c.shortForm) media.shortPaths[c.path] = c.shortForm;
        ASSERT_TRUE(player.open(c.path, 0x1234));
        ASSERT_EQ(media.commands.size(), 7u);  // "sequencer" takes it
        EXPECT_EQ(media.commands.back(), openCommand(c.element, "sequencer", player.alias()));
        EXPECT_EQ(media.modes.count("x"), 0u);
    }
}

TEST_F(MediaPlayerTest, ANameHoldingAQuoteIsNeverSent)
{
    EXPECT_FALSE(player.open("D:\\m\\a.mid\" type waveaudio alias \"x", 1));
    EXPECT_TRUE(media.commands.empty());
    EXPECT_EQ(player.alias(), "");
}

TEST_F(MediaPlayerTest, WhenNoTypeTakesTheFileAllSixteenAreTriedAndTheAliasIsEmpty)
{
    ASSERT_TRUE(player.open("D:\\a.mid", 1));
    media.opens = [](const Text&, const Text&) { return false; };
    EXPECT_FALSE(player.open("D:\\a.mid", -5));
    ASSERT_EQ(media.commands.size(), 7u + 16u);
    EXPECT_EQ(media.commands[7 + 11], "open \"D:\\a.mid\" type Overlay Alias 3e9 parent -5 style child");
    EXPECT_EQ(media.commands.back(), "open \"D:\\a.mid\" type other Alias 3e9");
    EXPECT_EQ(player.alias(), "");

    // What follows addresses no device at all.
    media.commands.clear();
    player.play();
    player.stop();
    player.close();
    EXPECT_NE(player.statusMode(), kPlayingMode);
    EXPECT_EQ(media.commands, (std::vector<Text>{"play ", "stop ", "close ", "status  mode"}));
}

TEST_F(MediaPlayerTest, AliasesAreFreshWithinOneMillisecondAndSkipNamesInUse)
{
    makeFile("C:\\Temp\\3ea.tmp");
    std::vector<Text> aliases;
    for (int i = 0; i < 4; ++i) {
        player.open("D:\\a.mid", 1);
        aliases.push_back(player.alias());
    }
    EXPECT_EQ(aliases, (std::vector<Text>{"3e8", "3e9", "3eb", "3ec"}));
    EXPECT_FALSE(files.exists("C:\\Temp\\3e8.tmp"));  // the name is only looked at

    // A folder named without its final backslash gets one; the count wraps with the clock.
    MediaPlayer other(media, files, clock, "C:\\Temp");
    clock.now = 0xFFFFFFFE;
    makeFile("C:\\Temp\\fffffffe.tmp");
    other.open("D:\\a.mid", 1);
    EXPECT_EQ(other.alias(), "ffffffff");
    other.open("D:\\a.mid", 1);
    EXPECT_EQ(other.alias(), "0");
}

TEST_F(MediaPlayerTest, StatusFollowsTheDeviceThroughItsLife)
{
    EXPECT_NE(player.statusMode(), kPlayingMode);  // created
    EXPECT_EQ(media.commands.back(), "status  mode");
    ASSERT_TRUE(player.open("D:\\a.mid", 1));
    EXPECT_EQ(player.statusMode(), "stopped");
    player.play();
    EXPECT_EQ(player.statusMode(), kPlayingMode);
    EXPECT_EQ(media.commands.back(), "status 3e8 mode");
    media.endPieces();
    EXPECT_NE(player.statusMode(), kPlayingMode);
    player.play();
    player.stop();
    EXPECT_NE(player.statusMode(), kPlayingMode);
    player.close();
    EXPECT_NE(player.statusMode(), kPlayingMode);
    EXPECT_EQ(player.alias(), "3e8");  // closing keeps the alias
}

TEST_F(MediaPlayerTest, WhetherItPlaysIsAskedOnlyWhileADeviceIsOpen)
{
    const auto noTypeOpens = [&] {
        media.opens = [](const Text&, const Text&) { return false; };
        player.open("D:\\b.mid", 1);
    };
    const struct {
        const char* step;
        std::function<void()> act;
        bool asks, playing;
    } steps[] = {
        {"created", [] {}, false, false},
        {"opened", [&] { player.open("D:\\a.mid", 1); }, true, false},
        {"played", [&] { player.play(); }, true, true},
        {"stopped", [&] { player.stop(); }, true, false},
        {"closed", [&] { player.close(); }, false, false},
        {"opened again", [&] { player.open("D:\\a.mid", 1); }, true, false},
        // The device opened before goes on under its old alias, which nothing names any more.
        {"failed to open another", noTypeOpens, false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        media.commands.clear();
        EXPECT_EQ(player.isPlaying(), s.playing);
        EXPECT_EQ(media.commandsStartingWith("status").size(), s.asks ? 1u : 0u);
    }
}

TEST_F(MediaPlayerTest, ASecondOpenLeavesTheFirstDeviceUnderItsOldAlias)
{
    player.open("D:\\a.mid", 1);
    player.open("D:\\b.mid", 1);
    player.play();
    player.close();
    EXPECT_EQ(media.modes.count("3e8"), 1u);
    EXPECT_EQ(media.modes.count("3e9"), 0u);
    EXPECT_EQ(media.commandsStartingWith("play"), std::vector<Text>{"play 3e9"});
}

}  // namespace
