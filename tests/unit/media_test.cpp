// The media interface's contract: what the player relies on from it. It runs on the recording fake,
// set up as a machine whose wave device plays the wave files that are there, and under Wine on the
// real interface.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "contract_suite.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_media.h"
#include "music/media_player.h"
#include "platform/posix/posix_files.h"
#include "temp_folder.h"
#include "wave_file.h"

#ifdef _WIN32
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_media.h"
#include "platform/win32/win32_system.h"
#endif

using music::kMediaDeviceTypes;
using music::kPlayingMode;
using music::MediaPlayer;
using text::Text;

namespace fs = std::filesystem;

namespace {

struct MediaUnderTest {
    std::unique_ptr<platform::Media> media;
    std::unique_ptr<platform::Files> files;  // the same machine's files
    std::unique_ptr<platform::Clock> clock;
    Text folder;                                 // a folder of that machine, in its own path form
    std::function<void(const Text& path)> made;  // tells the machine a file was written there
    Text temporaryFolder;                        // the user's, on that machine
};

bool isWave(const Text& path)
{
    return path.size() > 4 && platform::sameName(path.substr(path.size() - 4), ".wav");
}

MediaUnderTest makeFake(const fs::path& root)
{
    auto files = std::make_unique<posix::PosixFiles>(root);
    auto media = std::make_unique<FakeMedia>();
    fs::create_directories(files->hostPath("D:\\t"));
    fs::create_directories(files->hostPath("C:\\Temp"));
    auto* machine = files.get();
    auto* fake = media.get();
    fake->opens = [machine, fake](const Text& element, const Text& type) {
        Text path = element;
        for (const auto& [longForm, shortForm] : fake->shortPaths) {
            if (shortForm == element) path = longForm;
        }
        return type == "waveaudio" && isWave(path) && machine->exists(path);
    };
    // Names with spaces get an 8.3 form, as the system gives them.
    auto made = [fake](const Text& path) {
        if (text::fileNameOf(path).find(' ') == Text::npos) return;
        fake->shortPaths[path] =
            text::folderOf(path) + "SHORT~" + text::intToText(fake->shortPaths.size() + 1) + ".WAV";
    };
    return {std::move(media), std::move(files), std::make_unique<FakeClock>(), "D:\\t", made, "C:\\Temp"};
}

#ifdef _WIN32
MediaUnderTest makeWin32(const fs::path& root)
{
    return {std::make_unique<win32::Win32Media>(),
            std::make_unique<win32::Win32Files>(),
            std::make_unique<win32::Win32Clock>(),
            root.string(),
            [](const Text&) {},
            win32::Win32System().tempFolder()};
}
#endif

// Passes commands on and keeps each with its result.
class RecordedMedia final : public platform::Media {
public:
    explicit RecordedMedia(platform::Media& media) : media_(media) {}
    std::vector<std::pair<Text, std::uint32_t>> sent;

    std::uint32_t sendCommand(const Text& command) override
    {
        sent.emplace_back(command, media_.sendCommand(command));
        return sent.back().second;
    }
    Text queryCommand(const Text& command) override { return media_.queryCommand(command); }
    Text shortPathName(const Text& path) override { return media_.shortPathName(path); }

private:
    platform::Media& media_;
};

using MediaMaker = Implementation<MediaUnderTest, const fs::path&>;

const MediaMaker kMakers[] = {
    {"fake", makeFake},
#ifdef _WIN32
    {"win32", makeWin32},
#endif
};

class MediaTest : public ::testing::TestWithParam<MediaMaker> {
protected:
    TempFolder root;
    MediaUnderTest subject = GetParam().make(root.path());
    platform::Media& media = *subject.media;

    Text write(const char* name, const text::Bytes& bytes)
    {
        const Text path = subject.folder + "\\" + name;
        subject.files->writeFile(path, bytes);
        subject.made(path);
        return path;
    }
};

TEST_P(MediaTest, ShortForms)
{
    const Text longName = write("a rather long name.wav", silentWave(100));
    const Text shortForm = media.shortPathName(longName);
    EXPECT_FALSE(shortForm.empty());
    EXPECT_EQ(shortForm.find(' '), Text::npos);
    EXPECT_EQ(media.shortPathName(subject.folder + "\\missing.wav"), "");
}

TEST_P(MediaTest, APlayerOpensAWaveFileAndNothingElse)
{
    const Text wave = write("spaced name.wav", silentWave(100));
    const Text notMusic = write("not music.mid", text::Bytes{'M', 'T', 'h', 'x'});

    MediaPlayer player(media, *subject.files, *subject.clock, subject.temporaryFolder);
    EXPECT_NE(player.statusMode(), kPlayingMode);
    ASSERT_TRUE(player.open(wave, 0));
    EXPECT_NE(player.statusMode(), kPlayingMode);
    const Text opened = player.alias();
    player.close();
    // Closed, the alias names nothing any more.
    EXPECT_NE(media.sendCommand("play " + opened), 0u);
    EXPECT_NE(media.queryCommand("status " + opened + " mode"), kPlayingMode);

    EXPECT_FALSE(player.open(notMusic, 0));
    EXPECT_EQ(player.alias(), "");
}

TEST_P(MediaTest, AMissingFileIsOfferedToEveryDeviceTypeAndNoneOpensIt)
{
    RecordedMedia recorded(media);
    MediaPlayer player(recorded, *subject.files, *subject.clock, subject.temporaryFolder);
    EXPECT_FALSE(player.open(subject.folder + "\\missing.wav", 0));
    EXPECT_EQ(player.alias(), "");
    ASSERT_EQ(recorded.sent.size(), kMediaDeviceTypes.size());
    for (const auto& [command, result] : recorded.sent) {
        EXPECT_EQ(command.rfind("open ", 0), 0u) << command;
        EXPECT_NE(result, 0u) << command;
    }
}

RUN_CONTRACT_SUITE(MediaTest, kMakers);

#ifdef _WIN32
// Far deeper than a path in a media command can be, or one the system takes as it is: the file
// opens by its short form, where the drive keeps short names, as Wine's do.
TEST(Win32MediaTest, AWaveFileDeeperThanAnyCommandOpensByItsShortForm)
{
    TempFolder root;
    win32::Win32Files files;
    win32::Win32Media media;
    win32::Win32Clock clock;
    Text folder = root.path().string();
    for (const char level : {'a', 'b', 'c'}) {
        folder += "\\" + Text(100, level) + " x";
        ASSERT_TRUE(files.createFolder(folder));
    }
    const Text wave = folder + "\\a long name.wav";
    ASSERT_TRUE(files.writeFile(wave, silentWave(100)));
    const Text shortForm = media.shortPathName(wave);
    EXPECT_LT(shortForm.size(), 255u);
    EXPECT_EQ(files.readFile(shortForm), silentWave(100));

    MediaPlayer player(media, files, clock, win32::Win32System().tempFolder());
    EXPECT_TRUE(player.open(wave, 0));
    player.close();
}
#endif

}  // namespace
