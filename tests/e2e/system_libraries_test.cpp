// The program started from a folder full of other files, as a Downloads folder is: libraries placed
// beside it under the names of the system's own never run in it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "driver.h"
#include "machine_files.h"
#include "platform/folder_listing.h"
#include "text/text.h"
#include "ui/main_window.h"
#include "wave_file.h"

namespace mainwin = ui::mainwin;

namespace {

using namespace e2e;

const std::string kDownloads = "D:\\Downloads";
const char kSongs[] = "D:\\music";
const char kPictures[] = "D:\\pics";

// Every library the program's process loads after the program's first line, as Wine's trace of
// its loads shows them through a start, pack music, both file dialogs and an apply: the system's
// libraries, and Wine's own in the place of Windows' drivers.
const char* const kPlanted[] = {
    "avicap32.dll", "comctl32.dll", "combase.dll",       "comdlg32.dll",  "compstui.dll", "devenum.dll",
    "dsound.dll",   "mciavi32.dll", "mciqtz32.dll",      "mciseq.dll",    "mciwave.dll",  "midimap.dll",
    "mmdevapi.dll", "msacm32.dll",  "msacm32.drv",       "msdmo.dll",     "msimg32.dll",  "msvfw32.dll",
    "ole32.dll",    "oleaut32.dll", "quartz.dll",        "rpcrt4.dll",    "shcore.dll",   "shell32.dll",
    "shlwapi.dll",  "uxtheme.dll",  "winegstreamer.dll", "winepulse.drv", "winex11.drv",  "winmm.dll",
    "winspool.drv",
};
// Not planted:
// - what Wine's start loads before the program's first line can set where libraries come from,
//   beside the five the program imports and Wine's own ntdll.dll and kernelbase.dll: sechost.dll,
//   ucrtbase.dll, zlib1.dll, win32u.dll, version.dll and imm32.dll, which Wine's own libraries of
//   those five bring in. On Windows the same five import only known DLLs and what those need from
//   the system folder.
// - winealsa.drv, Wine's ALSA sound driver, which no Windows has: Wine finds it for the exports
//   its PulseAudio driver forwards to it, in a search of its own that leaves out the program's
//   setting.

// Has Wine prefer a library of these file names that is not its own, for the program,
// as long as it lives. Wine would otherwise take its own library whatever lies beside the program;
// told to prefer another, it looks for it where Windows would. The setting goes in the registry,
// which the program reads when it starts: an environment variable set here would not reach it.
class NativeFirst {
public:
    explicit NativeFirst(std::span<const char* const> names)
    {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
        for (const char* name : names) {
            // Wine names a library by its file name, without ".dll" where it ends in that.
            std::string library = name;
            if (library.ends_with(".dll")) library.resize(library.size() - 4);
            RegSetValueExA(key, library.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(kOrder), sizeof kOrder);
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
        for (const std::string& folder : {kDownloads, std::string(kSongs), std::string(kPictures)}) removeTree(folder);
    }
    void TearDown() override { SetUp(); }
};

// What a recorder leaves beside itself when a process loads it under that name.
std::string markOf(const std::string& name)
{
    return kDownloads + "\\" + name + ".loaded";
}

TEST_F(SystemLibrariesTest, NoneRunsFromBesideTheProgram)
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
    EXPECT_TRUE(isFile(markOf("recorder.dll")));
    for (const char* name : kPlanted) writeBytes(kDownloads + "\\" + name, recorder);
    makeFolders(kSongs);
    writeBytes(std::string(kSongs) + "\\a.wav", silentWave(1000));
    makeFolders(kPictures);
    writeBitmap(std::string(kPictures) + "\\mine.bmp", RGB(10, 200, 30));

    const NativeFirst preferPlanted(kPlanted);
    {
        Program program(Program::Start::UntilShown, kDownloads + "\\jingx.exe");
        // Pack music, then a wave file chosen in the dialog for several files.
        HWND music = program.control(mainwin::按钮8);
        program.click(music);
        ASSERT_TRUE(
            waitFor("the pack's first piece", [&] { return caption(program.control(mainwin::透明标签1)) == "第1首"; }));
        program.click(music);
        PostMessageA(music, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
        PostMessageA(music, WM_RBUTTONUP, 0, MAKELPARAM(2, 2));
        ASSERT_TRUE(program.chooseInFileDialog("请选择您喜欢的多个音乐……", std::string(kSongs) + "\\a.wav"));
        ASSERT_TRUE(waitFor("the piece", [&] { return caption(program.control(mainwin::透明标签1)) == "a.wav"; }));
        // A picture chosen in the dialog for one file, and applied.
        PostMessageA(program.control(mainwin::按钮9), BM_CLICK, 0, 0);  // the dialog is modal inside the click
        ASSERT_TRUE(program.chooseInFileDialog(" 请选择您喜欢的图片......", std::string(kPictures) + "\\mine.bmp"));
        ASSERT_TRUE(waitFor("the chosen picture",
                            [&] { return caption(program.control(mainwin::标签1)) == "自定图片－ mine.bmp"; }));
        program.doubleClick(program.control(mainwin::图片框1));
        program.doubleClick(program.control(mainwin::图片框3));
        ASSERT_TRUE(waitFor(
            "the wallpaper bitmap", [] { return isFile("D:\\jingx\\tp\\zmbj.bmp"); }, 20s));
        // The manifest's common controls, version 6, from the side-by-side store.
        const std::vector<std::string> modules = program.modules();
        EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [](const std::string& path) {
            return platform::sameName(text::fileNameOf(path), "comctl32.dll") &&
                   path.find("common-controls") != std::string::npos;
        }));

        PostMessageA(program.mainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
        DWORD exitCode = 1;
        ASSERT_TRUE(program.waitForExit(exitCode));
        EXPECT_EQ(exitCode, 0u);
    }
    for (const char* name : kPlanted) EXPECT_FALSE(isFile(markOf(name))) << name << " ran";
}

}  // namespace
