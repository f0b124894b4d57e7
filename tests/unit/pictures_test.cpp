#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "app/wiring.h"
#include "app_fixture.h"
#include "pictures/preview.h"
#include "pictures/scan.h"
#include "ui/main_window.h"

using pictures::chooseCustomPicture;
using pictures::loadPictureSource;
using pictures::rotationTick;
using pictures::selectPackSource;
using pictures::selectSystemSource;
using pictures::stepDown;
using pictures::stepUp;
using pictures::toggleManualMode;
using state::App;
using text::intToText;
using text::Text;
namespace mainwin = ui::mainwin;

namespace {

class PicturesTest : public AppFixture {
protected:
    void SetUp() override { ui.loadWindow(ui::MainWindow); }  // the design's start values

    std::vector<Text> list() { return {app.state.pictureList.begin(), app.state.pictureList.end()}; }

    void usePictures(int count)
    {
        for (int i = 1; i <= count; ++i) makeFile("D:\\jingx\\tp\\p" + intToText(i) + ".jpg");
        selectPackSource(app);
    }
};

TEST_F(PicturesTest, ScanTakesAllJpegsOfTheTreeThenGifsThenBitmaps)
{
    // S\T\f.jpg before U\e.jpg: each sub-folder's whole subtree before the next sub-folder.
    for (const char* path : {"D:\\W\\a.jpg",
                             "D:\\W\\b.bmp",
                             "D:\\W\\S\\c.jpg",
                             "D:\\W\\S\\T\\d.gif",
                             "D:\\W\\S\\T\\f.jpg",
                             "D:\\W\\U\\e.jpg"}) {
        makeFile(path);
    }
    app.state.sourceFolder = "D:\\W";
    loadPictureSource(app);
    EXPECT_EQ(list(),
              (std::vector<Text>{"D:\\W\\a.jpg",
                                 "D:\\W\\S\\c.jpg",
                                 "D:\\W\\S\\T\\f.jpg",
                                 "D:\\W\\U\\e.jpg",
                                 "D:\\W\\S\\T\\d.gif",
                                 "D:\\W\\b.bmp"}));
    EXPECT_EQ(app.state.sourceFolder, "D:\\W\\");
}

// The test's own drive folder goes through std::filesystem, which on MinGW can make neither GBK
// names nor links; there the Win32 listing is checked by its own contract test and end to end.
#ifdef _WIN32
#define SKIP_ON_WINDOWS() GTEST_SKIP() << "needs GBK names and links in std::filesystem"
#else
#define SKIP_ON_WINDOWS() (void)0
#endif

TEST_F(PicturesTest, ScanMatchesExtensionsOnlyAndSkipsDotFolders)
{
    SKIP_ON_WINDOWS();
    for (const char* path : {"D:\\W\\UP.JPG",
                             "D:\\W\\Mixed.Gif",
                             "D:\\W\\.hidden.bmp",
                             "D:\\W\\photo.jpeg",
                             "D:\\W\\anim.png",
                             "D:\\W\\x.jpg.txt",
                             "D:\\W\\.git\\inside.jpg",
                             "D:\\W\\图片\\表.jpg"}) {
        makeFile(path);
    }
    app.state.sourceFolder = "D:\\W\\";  // a trailing backslash is kept as it is
    loadPictureSource(app);
    EXPECT_EQ(list(),
              (std::vector<Text>{"D:\\W\\UP.JPG", "D:\\W\\图片\\表.jpg", "D:\\W\\Mixed.Gif", "D:\\W\\.hidden.bmp"}));

    app.state.sourceFolder = "D:\\nowhere";
    loadPictureSource(app);
    EXPECT_TRUE(list().empty());
}

TEST_F(PicturesTest, ScanDoesNotFollowALinkBackIntoTheTree)
{
    SKIP_ON_WINDOWS();
    makeFile("D:\\W\\a.jpg");
    std::filesystem::create_directory_symlink(files.hostPath("D:\\W"), files.hostPath("D:\\W\\loop"));
    app.state.sourceFolder = "D:\\W";
    loadPictureSource(app);
    EXPECT_EQ(list(), std::vector<Text>{"D:\\W\\a.jpg"});
}

TEST_F(PicturesTest, RotationShowsAllButTheLastAndTheLastOnlyAsUpcoming)
{
    usePictures(6);
    EXPECT_EQ(ui.timerPeriods[mainwin::时钟1], 1);
    const int expected[] = {1, 2, 3, 4, 5, 1, 2};
    for (int position : expected) {
        rotationTick(app);
        const Text current = "D:\\jingx\\tp\\p" + intToText(position) + ".jpg";
        const Text next = "D:\\jingx\\tp\\p" + intToText(position + 1) + ".jpg";
        EXPECT_EQ(ui.captions[mainwin::标签1], "6－" + intToText(position) + " p" + intToText(position) + ".jpg");
        EXPECT_EQ(ui.pictures[mainwin::图片框1].bytes(), contentOf(current));
        EXPECT_EQ(app.state.currentPicturePath, current);
        EXPECT_EQ(ui.pictures[mainwin::图片框2].bytes(), contentOf(next));
        EXPECT_EQ(app.state.nextPictureBytes.bytes(), contentOf(next));
        EXPECT_EQ(app.state.nextPicturePath, next);
        EXPECT_EQ(ui.timerPeriods[mainwin::时钟1], 6000);
    }
    // Every file was read ahead, from the source click on, and none at a tick.
    EXPECT_EQ(ui.readsAtNeed, std::vector<Text>{});
}

// A file written again or removed between the read ahead and the tick that shows it is read again
// at the tick: the field and the box hold it as it is then.
TEST_F(PicturesTest, AFileChangedSinceItWasReadAheadIsShownAsItIsAtTheTick)
{
    const Text first = "D:\\jingx\\tp\\p1.jpg";
    const struct {
        const char* name;
        std::optional<Text> nowHolds;  // nothing: gone
    } cases[] = {
        {"as it was", first},
        {"written again, same size", "D:\\jingx\\tp\\p1.JPG"},
        {"written again, longer", first + " and more"},
        {"gone", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.state.rotationCounter = 0;
        ui.readsAtNeed.clear();
        usePictures(3);
        if (c.nowHolds != first) {
            std::filesystem::remove(files.hostPath(first));
            if (c.nowHolds) {
                std::ofstream(files.hostPath(first)) << *c.nowHolds;
                // Within the clock's step of the first write, as a test is: another time, as a
                // rewrite has.
                files.setModifiedTime(first, {2001, 2, 3, 4, 5, 6});
            }
        }

        rotationTick(app);
        const text::Bytes now = c.nowHolds ? contentOf(*c.nowHolds) : text::Bytes{};
        EXPECT_EQ(app.state.currentPictureBytes.bytes(), now);
        EXPECT_EQ(ui.pictures[mainwin::图片框1].bytes(), now);
        EXPECT_EQ(app.state.currentPicturePath, first);
        EXPECT_EQ(ui.readsAtNeed, c.nowHolds == first ? std::vector<Text>{} : std::vector<Text>{first});
        EXPECT_EQ(ui.captions[mainwin::标签1], "3－1 p1.jpg");
    }
}

TEST_F(PicturesTest, RotationOfShortAndEmptyLists)
{
    usePictures(2);
    for (int tick = 0; tick < 3; ++tick) {
        rotationTick(app);
        EXPECT_EQ(ui.captions[mainwin::标签1], "2－1 p1.jpg");
        EXPECT_EQ(app.state.nextPicturePath, "D:\\jingx\\tp\\p2.jpg");
    }

    std::filesystem::remove(files.hostPath("D:\\jingx\\tp\\p2.jpg"));
    selectPackSource(app);
    rotationTick(app);
    EXPECT_EQ(ui.captions[mainwin::标签1], "1－1 p1.jpg");
    EXPECT_EQ(app.state.nextPicturePath, "D:\\jingx\\tp\\p2.jpg");  // left as it was

    std::filesystem::remove(files.hostPath("D:\\jingx\\tp\\p1.jpg"));
    selectPackSource(app);
    ui.captions.clear();
    rotationTick(app);
    EXPECT_TRUE(ui.captions.empty());
    EXPECT_EQ(ui.timerPeriods[mainwin::时钟1], 1);  // keeps ticking for pictures to come
}

TEST_F(PicturesTest, RotationStartsOverWhenTheNewListIsShorter)
{
    usePictures(6);
    for (int tick = 0; tick < 4; ++tick) rotationTick(app);
    for (int i = 3; i <= 6; ++i) std::filesystem::remove(files.hostPath("D:\\jingx\\tp\\p" + intToText(i) + ".jpg"));
    selectPackSource(app);
    rotationTick(app);
    EXPECT_EQ(ui.captions[mainwin::标签1], "2－1 p1.jpg");
}

TEST_F(PicturesTest, SteppingWrapsAtBothEnds)
{
    usePictures(6);
    const struct {
        void (*step)(App&);
        const char* status;
    } steps[] = {
        {stepUp, "6－1 p1.jpg"},
        {stepUp, "6－2 p2.jpg"},
        {stepDown, "6－1 p1.jpg"},
        {stepDown, "6－6 p6.jpg"},
        {stepUp, "6－1 p1.jpg"},
    };
    for (const auto& s : steps) {
        s.step(app);
        EXPECT_EQ(ui.captions[mainwin::标签1], s.status);
    }
    EXPECT_EQ(app.state.currentPicturePath, "D:\\jingx\\tp\\p1.jpg");
    EXPECT_TRUE(ui.pictures.count(mainwin::图片框2) == 0);  // stepping leaves the upcoming box alone

    app.state.manualIndexText.clear();
    stepDown(app);
    EXPECT_EQ(app.state.manualIndexText, "6");
}

TEST_F(PicturesTest, SteppingDownPastTheEndOfAShrunkenListShowsTheLastPicture)
{
    usePictures(6);
    stepDown(app);
    EXPECT_EQ(ui.captions[mainwin::标签1], "6－6 p6.jpg");
    for (int i = 3; i <= 6; ++i) std::filesystem::remove(files.hostPath("D:\\jingx\\tp\\p" + intToText(i) + ".jpg"));
    selectPackSource(app);

    const char* const expected[] = {"2－2 p2.jpg", "2－1 p1.jpg", "2－2 p2.jpg"};
    for (const char* status : expected) {
        stepDown(app);
        EXPECT_EQ(ui.captions[mainwin::标签1], status);
    }
}

TEST_F(PicturesTest, SteppingAnEmptyListShowsNothing)
{
    selectPackSource(app);
    stepUp(app);
    EXPECT_EQ(app.state.manualIndexText, "1");
    stepDown(app);
    EXPECT_EQ(app.state.manualIndexText, "0");
    EXPECT_TRUE(ui.pictures.empty());
    EXPECT_EQ(ui.captions.count(mainwin::标签1), 0u);
}

// Whatever a box is given at a tick or a click was expected for it beforehand, so that its preview
// could be made ahead; and nothing is expected that does not come.
TEST_F(PicturesTest, ThePicturesExpectedAreTheOnesTheNextTickOrClickShows)
{
    using Expected = std::vector<std::pair<platform::ControlId, Text>>;
    const auto shown = [&](const Expected& expected) {
        for (const auto& [box, path] : expected) {
            if (ui.pictures[box].bytes() != contentOf(path)) return false;
        }
        return true;
    };
    for (const int count : {1, 2, 3, 6}) {
        SCOPED_TRACE(testing::Message() << count << " pictures");
        for (int i = 1; i <= 6; ++i)
            std::filesystem::remove(files.hostPath("D:\\jingx\\tp\\p" + intToText(i) + ".jpg"));
        usePictures(count);
        app.state.rotationCounter = 0;
        ui.expectedPictures.clear();
        rotationTick(app);
        for (int tick = 0; tick < 8; ++tick) {
            const Expected expected = std::exchange(ui.expectedPictures, {});
            ASSERT_FALSE(expected.empty());
            ui.pictures.clear();
            rotationTick(app);
            EXPECT_TRUE(shown(expected)) << "tick " << tick;
            EXPECT_EQ(expected.size(), ui.pictures.size()) << "tick " << tick;
        }

        // Either neighbour of a manual position, from the switch to manual mode on.
        ui.expectedPictures.clear();
        toggleManualMode(app);
        for (void (*step)(App&) : {stepUp, stepUp, stepDown, stepDown, stepDown, stepUp}) {
            const Expected expected = std::exchange(ui.expectedPictures, {});
            ui.pictures.clear();
            step(app);
            const Text& now = app.state.currentPicturePath;
            EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const auto& hint) {
                return hint == std::make_pair(platform::ControlId{mainwin::图片框1}, now);
            })) << now;
        }
        toggleManualMode(app);
    }
}

TEST_F(PicturesTest, ManualModeSwitchesTimersAndButtons)
{
    toggleManualMode(app);
    EXPECT_TRUE(ui.visible[mainwin::按钮5] && ui.visible[mainwin::按钮6]);
    EXPECT_FALSE(ui.visible[mainwin::图片框2]);
    EXPECT_EQ(ui.timerPeriods[mainwin::时钟1], 0);
    EXPECT_EQ(ui.timerPeriods[mainwin::时钟2], 0);
    selectSystemSource(app);  // a source click keeps a still preview still
    EXPECT_EQ(ui.timerPeriods[mainwin::时钟1], 0);

    toggleManualMode(app);
    EXPECT_FALSE(ui.visible[mainwin::按钮5] || ui.visible[mainwin::按钮6]);
    EXPECT_TRUE(ui.visible[mainwin::图片框2]);
    EXPECT_EQ(ui.timerPeriods[mainwin::时钟1], 1);
    EXPECT_EQ(ui.timerPeriods[mainwin::时钟2], 30);
}

TEST_F(PicturesTest, CustomPictureStopsThePreviewAndACancelChangesNothing)
{
    chooseCustomPicture(app);
    ASSERT_EQ(ui.dialogsShown.size(), 1u);
    EXPECT_EQ(ui.dialogsShown[0].title, " 请选择您喜欢的图片......");
    EXPECT_EQ(ui.dialogsShown[0].filter, "图片文件(*.jpg;*.bmp)|*.jpg;*.bmp");
    EXPECT_EQ(ui.dialogsShown[0].initialFolder, "D:\\jingx");
    EXPECT_EQ(ui.timerPeriods[mainwin::时钟2], 30);

    makeFile("D:\\jingx\\tp\\1.jpg");
    ui.nextChosenFile = "D:\\jingx\\tp\\1.jpg";
    chooseCustomPicture(app);
    EXPECT_EQ(ui.captions[mainwin::标签1], "自定图片－ 1.jpg");
    EXPECT_EQ(app.state.currentPictureBytes.bytes(), contentOf("D:\\jingx\\tp\\1.jpg"));
    EXPECT_EQ(ui.timerPeriods[mainwin::时钟1], 0);
    EXPECT_EQ(ui.timerPeriods[mainwin::时钟2], 0);
    EXPECT_FALSE(ui.visible[mainwin::图片框2]);
    EXPECT_FALSE(ui.visible[mainwin::按钮5]);

    // A vanished file: an empty box, and the status still names it.
    ui.nextChosenFile = "D:\\gone\\x.bmp";
    chooseCustomPicture(app);
    EXPECT_TRUE(app.state.currentPictureBytes.empty());
    EXPECT_EQ(ui.captions[mainwin::标签1], "自定图片－ x.bmp");
}

}  // namespace
