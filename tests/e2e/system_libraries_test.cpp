#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "driver.h"
#include "file_dialog.h"
#include "machine_files.h"
#include "platform/folder_listing.h"
#include "text/text.h"
#include "ui/main_window.h"
#include "wave_file.h"

namespace mainwin = ui::mainwin;

namespace {

using namespace e2e;

// Where a user runs what they have just downloaded, with whatever else came down beside it.
const std::string kDownloads = "D:\\Downloads";
const char kSongs[] = "D:\\music";
// The system libraries that are no known DLL and that the program uses: the visual style of its
// tiny buttons, and the media interface of its music.
const char* const kPlanted[] = {"uxtheme", "winmm"};

// Has Wine prefer a library of these names (without ".dll") that is not its own, for the program,
// as long as it lives. Wine would otherwise take its own library whatever lies beside the program; told to
// prefer another, it looks for it where Windows would. The setting goes in the registry, which the
// program reads when it starts: an environment variable set here would not reach it.
class NativeFirst {
public:
    explicit NativeFirst(std::span<const char* const> names)
    {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
        for (const char* name : names) {
            RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(kOrder), sizeof kOrder);
        }
        RegCloseKey(key);
    }
    ~NativeFirst() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\jingx.exe"); }

private:
    static constexpr char kKey[] = "Software\\Wine\\AppDefaults\\jingx.exe\\DllOverrides";
    static constexpr char kOrder[] = "native,builtin";
};

class SystemLibrariesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearProgramFolders();
        removeTree(kDownloads);
        removeTree(kSongs);
    }
    void TearDown() override { SetUp(); }
};

// Only the program itself comes from the folder it was started from.
::testing::AssertionResult nothingLoadedBeside(const Program& program)
{
    const std::vector<std::string> modules = program.modules();
    const auto fromDownloads = [](const std::string& path) {
        return platform::sameName(text::folderOf(path), kDownloads + "\\");
    };
    const auto own = std::find_if(modules.begin(), modules.end(), fromDownloads);
    if (own == modules.end() || !platform::sameName(text::fileNameOf(*own), "jingx.exe")) {
        return ::testing::AssertionFailure() << "the program's own file is not among its modules";
    }
    for (const std::string& path : modules) {
        if (fromDownloads(path) && &path != &*own) return ::testing::AssertionFailure() << path << " is loaded";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SystemLibrariesTest, NoneIsLoadedFromBesideTheProgram)
{
    makeFolders(kDownloads);
    writeBytes(kDownloads + "\\jingx.exe", readBytes(builtProgram()));
    const std::vector<std::uint8_t> recorder = readBytes(JINGX_E2E_RECORDING_LIBRARY);
    ASSERT_FALSE(recorder.empty());
    // The recorder itself records: loaded under its own name, which Wine has no library of.
    writeBytes(kDownloads + "\\recorder.dll", recorder);
    HMODULE loaded = LoadLibraryA((kDownloads + "\\recorder.dll").c_str());
    ASSERT_NE(loaded, nullptr);
    FreeLibrary(loaded);
    EXPECT_TRUE(isFile(kDownloads + "\\recorder.dll.loaded"));
    for (const char* name : kPlanted) writeBytes(kDownloads + "\\" + name + ".dll", recorder);
    makeFolders(kSongs);
    writeBytes(std::string(kSongs) + "\\a.wav", silentWave(1000));

    const NativeFirst preferPlanted(kPlanted);
    {
        Program program(Program::Start::UntilShown, kDownloads + "\\jingx.exe");
        EXPECT_TRUE(nothingLoadedBeside(program));
        // The tiny buttons are drawn without the visual style, which leaves their captions showing.
        program.click(program.control(mainwin::按钮4));  // shows 上 and 下
        ASSERT_TRUE(waitFor("上 and 下", [&] { return IsWindowVisible(program.control(mainwin::按钮6)); }));
        for (const platform::ControlId id : {mainwin::按钮3, mainwin::按钮5, mainwin::按钮6}) {
            HWND button = program.control(id);
            EXPECT_GE(captionPixels(button), 4) << caption(button);
        }
        // A wave file plays through the media interface.
        HWND music = program.control(mainwin::按钮8);
        PostMessageA(music, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
        PostMessageA(music, WM_RBUTTONUP, 0, MAKELPARAM(2, 2));
        ASSERT_TRUE(program.chooseInFileDialog("请选择您喜欢的多个音乐……", std::string(kSongs) + "\\a.wav"));
        ASSERT_TRUE(waitFor("the piece", [&] { return caption(program.control(mainwin::透明标签1)) == "a.wav"; }));
        EXPECT_EQ(caption(music), "*");
        EXPECT_TRUE(nothingLoadedBeside(program));

        PostMessageA(program.mainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
        DWORD exitCode = 1;
        ASSERT_TRUE(program.waitForExit(exitCode));
        EXPECT_EQ(exitCode, 0u);
    }
    // Nothing ever loaded the media library from there. Wine's own common controls load the
    // visual-style library from beside the program while they start, before any code of the
    // program runs, and let it go again, as Wine's shell does with version.dll: that load is Wine's.
    EXPECT_FALSE(isFile(kDownloads + "\\winmm.dll.loaded"));
}

}  // namespace
