// The program ended at any moment of its work on the disk, as a power cut or Task Manager ends it,
// then started again: the packs and the wallpaper bitmap are whole or absent, never half, and
// nothing of the interrupted work is left once the next start or the next apply has run.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"
#include "machine_files.h"
#include "ui/main_window.h"
#include "wallpaper_files.h"

namespace mainwin = ui::mainwin;

namespace {

using namespace e2e;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kBase = "D:\\jingx";
const std::string kBitmap = "D:\\jingx\\tp\\zmbj.bmp";
constexpr COLORREF kPink = RGB(255, 168, 255);  // the wallpaper box with no picture

std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

std::string packReference(const std::string& pack)
{
    return std::string(JINGX_E2E_PACKS) + "\\" + pack;
}

// The folder holds exactly the pack's files, each byte for byte what an unzip of its own gave
// the build.
::testing::AssertionResult holdsThePack(const std::string& pack)
{
    const std::string folder = kBase + "\\" + pack;
    const std::vector<std::string> expected = sorted(filesUnder(packReference(pack)));
    const std::vector<std::string> found = sorted(filesUnder(folder));
    if (found != expected) {
        return ::testing::AssertionFailure() << folder << " holds " << found.size() << " files, the pack "
                                             << expected.size();
    }
    for (const std::string& name : expected) {
        if (readBytes(folder + "\\" + name) != readBytes(packReference(pack) + "\\" + name)) {
            return ::testing::AssertionFailure() << name << " differs from the pack's";
        }
    }
    return ::testing::AssertionSuccess();
}

std::uint64_t fileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The pack's files by name and size, quickly enough to be looked at every millisecond.
bool looksLikeThePack(const std::string& pack)
{
    const std::vector<std::string> expected = sorted(filesUnder(packReference(pack)));
    if (sorted(filesUnder(kBase + "\\" + pack)) != expected) return false;
    for (const std::string& name : expected) {
        if (fileSize(kBase + "\\" + pack + "\\" + name) != fileSize(packReference(pack) + "\\" + name)) return false;
    }
    return true;
}

// The archives the program unpacks through, named for it in the user's temporary folder.
std::vector<std::string> archivesInTheTemporaryFolder()
{
    std::vector<std::string> ours;
    for (const std::string& name : namesIn(tempFolder())) {
        if (name.rfind("jingx", 0) == 0) ours.push_back(name);
    }
    return ours;
}

// An archive in the temporary folder, anything beside the packs in the base folder, or a pack
// folder that is not the pack: an unpack was under way.
bool unpackUnderWay()
{
    for (const std::string& name : namesIn(kBase)) {
        if ((name != "tp" && name != "yy") || !looksLikeThePack(name)) return true;
    }
    return !archivesInTheTemporaryFolder().empty();
}

void clearAll()
{
    clearProgramFolders();
    for (const std::string& name : archivesInTheTemporaryFolder()) removeTree(tempFolder() + "\\" + name);
}

// Moments evenly spread from the start to the end, both included.
std::vector<milliseconds> momentsOver(milliseconds start, milliseconds end, int count)
{
    std::vector<milliseconds> moments;
    for (int i = 0; i < count; ++i) moments.push_back(start + (end - start) * i / (count - 1));
    return moments;
}

milliseconds since(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// Kills the program at moments after the start of the work that unpacks the pack: a third spread
// over the whole of it, a few ms apart where it is short, then closing in on the unpack itself,
// each kill seen before it moving the next later and each seen after it moving the next earlier.
// A start differs from the next by more than an unpack lasts, so no fixed moments would be sure to
// land inside one. After each kill the program is started again and the checks run. The number of
// kills that landed inside an unpack.
int killsAcross(milliseconds span, const std::string& pack, int kills,
                const std::function<void(milliseconds)>& killAt, const std::function<void()>& startAgainAndCheck)
{
    std::vector<milliseconds> moments = momentsOver(milliseconds(0), span + span / 5, kills / 3);
    milliseconds latestBefore{0}, earliestAfter = span + span / 5;
    int inside = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const milliseconds moment = kill < static_cast<int>(moments.size())
                                        ? moments[kill]
                                        : (latestBefore + earliestAfter) / 2 + milliseconds(2 * (kill % 3 - 1));
        SCOPED_TRACE("killed " + std::to_string(moment.count()) + " ms after the start of the work");
        killAt(moment);
        const std::vector<std::string> names = namesIn(kBase);
        if (unpackUnderWay()) {
            ++inside;
        } else if (std::find(names.begin(), names.end(), pack) == names.end()) {
            latestBefore = std::max(latestBefore, moment);
        } else {
            earliestAfter = std::min(earliestAfter, moment);
        }
        startAgainAndCheck();
    }
    return inside;
}

TEST(CutShortTest, AFirstStartEndedAtAnyMomentLeavesThePicturesWholeOrUnpackedAgain)
{
    clearAll();
    // An uninterrupted first start, to know how long one takes here.
    const auto started = Clock::now();
    Program(Program::Start::UntilShown).kill();
    const milliseconds span = since(started);
    ASSERT_TRUE(holdsThePack("tp"));

    const int inside = killsAcross(
        span,
        "tp",
        24,
        [](milliseconds moment) {
            clearAll();
            Program cut(Program::Start::WithoutWaiting);
            std::this_thread::sleep_for(moment);
            cut.kill();
        },
        [] {
            Program again;
            EXPECT_TRUE(holdsThePack("tp"));
            EXPECT_EQ(namesIn(kBase), std::vector<std::string>{"tp"});
            EXPECT_TRUE(archivesInTheTemporaryFolder().empty());
        });
    EXPECT_GT(inside, 0) << "no kill came while the pictures were being unpacked";
    clearAll();
}

TEST(CutShortTest, MusicStartedAndEndedAtAnyMomentLeavesItsFolderWholeOrAbsent)
{
    clearAll();
    milliseconds span;
    {
        Program first;
        const auto clicked = Clock::now();
        PostMessageA(first.control(mainwin::按钮8), BM_CLICK, 0, 0);
        ASSERT_TRUE(waitFor("the first piece", [&] { return caption(first.control(mainwin::透明标签1)) == "第1首"; }));
        span = since(clicked);
        first.kill();
    }
    // The mark of the program that played from it went with the program.
    ASSERT_TRUE(holdsThePack("yy"));

    const int inside = killsAcross(
        span,
        "yy",
        18,
        [](milliseconds moment) {
            removeTree(kBase + "\\yy");
            Program cut;
            PostMessageA(cut.control(mainwin::按钮8), BM_CLICK, 0, 0);
            std::this_thread::sleep_for(moment);
            cut.kill();
        },
        [] {
            Program again;
            EXPECT_TRUE(holdsThePack("tp"));
            // Unpacked whole before the kill, the music folder stays until the music ends or the
            // program closes.
            const std::vector<std::string> names = namesIn(kBase);
            if (names == std::vector<std::string>{"tp", "yy"}) {
                EXPECT_TRUE(holdsThePack("yy"));
            } else {
                EXPECT_EQ(names, std::vector<std::string>{"tp"});
            }
            EXPECT_TRUE(archivesInTheTemporaryFolder().empty());
        });
    EXPECT_GT(inside, 0) << "no kill came while the music was being unpacked";
    clearAll();
}

class CutShortApplyTest : public ::testing::Test {
protected:
    const std::string sea = kWallpapers + "\\sea.jpg";
    const std::string copy = kBase + "\\tp\\sea.jpg";
    const std::string part = kBitmap + ".part";

    void SetUp() override
    {
        clearAll();
        makeFolders(kWallpapers);
        writeBytes(sea, readBytes(std::string(JINGX_E2E_PICTURES) + "\\3.jpg"));  // 2560 x 1440
        makeFolders(kBase + "\\tp");
    }
    void TearDown() override { clearAll(); }

    // Starts the program, chooses the sea for the wallpaper box and gives the double-click that
    // applies it; the moment of that double-click.
    static Clock::time_point applyTheSea(const Program& program)
    {
        EXPECT_TRUE(waitFor("the sea", [&] { return caption(program.control(mainwin::标签1)) == "1－1 sea.jpg"; }));
        program.doubleClick(program.control(mainwin::图片框1));
        HWND box = program.control(mainwin::图片框3);
        EXPECT_TRUE(waitFor("the sea in the wallpaper box", [&] { return screenPixel(box, 40, 40) != kPink; }));
        setDesktopWallpaper("");
        const auto at = Clock::now();
        program.doubleClick(box);
        return at;
    }
    static bool applied() { return desktopSetting("Wallpaper") == kBitmap; }
};

TEST_F(CutShortApplyTest, AnApplyEndedAtAnyMomentLeavesTheOldBitmapOrTheNewOneWhole)
{
    writeBitmap(kBitmap, RGB(10, 200, 30));
    const Bytes old = readBytes(kBitmap);
    milliseconds span;
    Bytes made;
    {
        Program first;
        const auto clicked = applyTheSea(first);
        ASSERT_TRUE(waitFor("the wallpaper", applied, std::chrono::seconds(20)));
        span = since(clicked);
        made = readBytes(kBitmap);
    }
    ASSERT_NE(made, old);

    bool partLeft = false;
    bool nextApplySeen = false;
    for (const milliseconds moment : momentsOver(milliseconds(0), span + span / 10, 12)) {
        SCOPED_TRACE("killed " + std::to_string(moment.count()) + " ms after the double-click");
        removeTree(copy);
        writeBytes(kBitmap, old);
        {
            Program cut;
            applyTheSea(cut);
            std::this_thread::sleep_for(moment);
            cut.kill();
        }
        const Bytes bitmap = readBytes(kBitmap);
        EXPECT_TRUE(bitmap == old || bitmap == made) << "a bitmap of " << bitmap.size() << " bytes";
        EXPECT_TRUE(!isFile(copy) || readBytes(copy) == readBytes(sea));
        const bool leftOne = isFile(part);
        partLeft = partLeft || leftOne;
        // The next apply begins by removing what the cut one left.
        if (leftOne && !nextApplySeen) {
            nextApplySeen = true;
            Program again;
            applyTheSea(again);
            EXPECT_TRUE(waitFor("the wallpaper", applied, std::chrono::seconds(20)));
            EXPECT_FALSE(isFile(part));
            EXPECT_EQ(readBytes(kBitmap), made);
        }
    }
    EXPECT_TRUE(partLeft) << "no kill came while the bitmap was being written";
}

}  // namespace
