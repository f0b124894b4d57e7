// The window runtime's contract, on the recording runtime the logic tests use and, under Wine, on
// the real Win32 one, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "codecs/picture_decoder.h"
#include "contract_suite.h"
#include "fakes/fake_window_runtime.h"
#include "fakes/recorded_events.h"
#include "picture_fixtures.h"
#include "temp_folder.h"
#include "ui/about_window.h"
#include "ui/designs.h"
#include "ui/main_window.h"

#ifdef _WIN32
#include <windows.h>

#include "file_dialog.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_window_runtime.h"
#endif

namespace mainwin = ui::mainwin;
namespace aboutwin = ui::aboutwin;

namespace {

using platform::Event;
using platform::kWindowItself;

using text::Text;

// Stands in for the user at the next single-file dialog.
class DialogUser {
public:
    virtual ~DialogUser() = default;
    // The dialog to come will be answered with this path, or cancelled when it is empty.
    virtual void willChoose(const Text& path) = 0;
    // The name the file-name box held when that dialog came up.
    virtual Text startName() = 0;
};

// The colour in the middle of what a picture box shows: of the picture given to it, or of the box
// itself while it has none.
using ShownColour = std::function<platform::Colour(platform::ControlId box)>;

// Where a window's outer top-left corner is on the screen, and the scale it is drawn at.
struct ScreenPlace {
    platform::Point topLeft;
    int dpi = platform::kDesignDpi;
};
using PlaceOf = std::function<ScreenPlace(platform::WindowId window)>;

struct RuntimeUnderTest {
    std::unique_ptr<platform::WindowRuntime> runtime;
    std::unique_ptr<DialogUser> user;
    ShownColour shown;
    PlaceOf placeOf;
};

class FakeDialogUser final : public DialogUser {
public:
    explicit FakeDialogUser(FakeWindowRuntime& runtime) : runtime_(runtime) {}
    void willChoose(const Text& path) override
    {
        runtime_.nextChosenFile = path.empty() ? std::nullopt : std::optional<Text>(path);
    }
    Text startName() override { return runtime_.dialogStartNames.back(); }

private:
    FakeWindowRuntime& runtime_;
};

RuntimeUnderTest makeFake()
{
    auto runtime = std::make_unique<FakeWindowRuntime>();
    auto user = std::make_unique<FakeDialogUser>(*runtime);
    ShownColour shown = [fake = runtime.get()](platform::ControlId box) {
        const codecs::Image middle = codecs::decodePreview(fake->pictures[box].bytes(), 1, 1);
        if (middle.empty()) return platform::Colour{0};
        return platform::rgb(middle.bgra[2], middle.bgra[1], middle.bgra[0]);
    };
    PlaceOf placeOf = [fake = runtime.get()](platform::WindowId window) {
        return ScreenPlace{fake->positions[window]};
    };
    return {std::move(runtime), std::move(user), shown, placeOf};
}

#ifdef _WIN32
// Works the real dialog from a second thread while the runtime's modal loop runs it.
class Win32DialogUser final : public DialogUser {
public:
    ~Win32DialogUser() override { startName(); }
    void willChoose(const Text& path) override
    {
        worker_ = std::thread([this, path] {
            HWND dialog = nullptr;
            for (int wait = 0; wait < 500 && !(dialog = ownDialog()); ++wait) Sleep(10);
            if (!dialog) return;
            wchar_t name[MAX_PATH * 4] = {};
            GetWindowTextW(dialogs::fileNameBox(dialog), name, MAX_PATH * 4);
            seen_ = win32::gbk(name);
            if (path.empty()) {
                PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            } else {
                dialogs::typeAndOpen(dialog, path);
            }
        });
    }
    Text startName() override
    {
        if (worker_.joinable()) worker_.join();
        return seen_;
    }

private:
    static HWND ownDialog()
    {
        HWND found = nullptr;
        EnumWindows(
            [](HWND window, LPARAM result) {
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                char kind[16] = {};
                GetClassNameA(window, kind, sizeof kind);
                if (process != GetCurrentProcessId() || lstrcmpA(kind, "#32770") != 0 || !IsWindowVisible(window))
                    return TRUE;
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    std::thread worker_;
    Text seen_;
};

// The control of that ID in the windows of this thread.
HWND controlOfThisThread(platform::ControlId id)
{
    struct Search {
        int id;
        HWND found = nullptr;
    } search{id};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND top, LPARAM data) {
            EnumChildWindows(
                top,
                [](HWND window, LPARAM data) {
                    auto* search = reinterpret_cast<Search*>(data);
                    if (GetDlgCtrlID(window) == search->id) search->found = window;
                    return search->found ? FALSE : TRUE;
                },
                data);
            return reinterpret_cast<Search*>(data)->found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The box's own painting, drawn off the screen: on the screen the upcoming-picture box covers the
// current one. What the window has been told meanwhile, such as a picture made, it hears first.
platform::Colour win32Shown(platform::ControlId box)
{
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&message);
    HWND control = controlOfThisThread(box);
    if (!control) return 0;
    RECT inner;
    GetClientRect(control, &inner);
    HDC screen = GetDC(nullptr);
    HDC drawn = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, inner.right, inner.bottom);
    HGDIOBJ before = SelectObject(drawn, canvas);
    SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(drawn), PRF_CLIENT);
    const COLORREF colour = GetPixel(drawn, inner.right / 2, inner.bottom / 2);
    SelectObject(drawn, before);
    DeleteObject(canvas);
    DeleteDC(drawn);
    ReleaseDC(nullptr, screen);
    return colour;
}

ScreenPlace win32PlaceOf(platform::WindowId window)
{
    HWND found = FindWindowW(win32::kTopWindowClass, win32::wide(ui::designOf(window).title).c_str());
    RECT rect{};
    GetWindowRect(found, &rect);
    return {{rect.left, rect.top}, win32::windowDpi(found)};
}

RuntimeUnderTest makeWin32()
{
    return {std::make_unique<win32::Win32WindowRuntime>(GetModuleHandleA(nullptr), ui::windowDesigns()),
            std::make_unique<Win32DialogUser>(),
            win32Shown,
            win32PlaceOf};
}
#endif

using RuntimeMaker = Implementation<RuntimeUnderTest>;

const RuntimeMaker kMakers[] = {
    {"fake", makeFake},
#ifdef _WIN32
    {"win32", makeWin32},
#endif
};

class WindowRuntimeTest : public ::testing::TestWithParam<RuntimeMaker> {
protected:
    RuntimeUnderTest subject = GetParam().make();
    std::unique_ptr<platform::WindowRuntime>& runtime = subject.runtime;
    RecordedEvents events;

    void SetUp() override { runtime->setEventSink(&events); }
    long created(platform::WindowId window) const { return events.count(window, kWindowItself, Event::Created); }
    long destroyed(platform::WindowId window) const { return events.count(window, kWindowItself, Event::Destroying); }
    // Closes the window and lets the loop carry it out; the loop ends with the last window.
    void close(platform::WindowId window)
    {
        runtime->closeWindow(window);
        runtime->runEventLoop();
    }
};

TEST_P(WindowRuntimeTest, ALoadedWindowLivesUntilTheLoopClosesItAndComesBackAnew)
{
    ASSERT_TRUE(runtime->loadWindow(ui::AboutWindow));
    EXPECT_TRUE(runtime->loadWindow(ui::AboutWindow));  // only brought forward
    EXPECT_EQ(created(ui::AboutWindow), 1);

    runtime->closeWindow(ui::AboutWindow);
    EXPECT_EQ(destroyed(ui::AboutWindow), 0);  // not inside the asking handler
    runtime->runEventLoop();
    EXPECT_EQ(destroyed(ui::AboutWindow), 1);

    ASSERT_TRUE(runtime->loadWindow(ui::AboutWindow));
    EXPECT_EQ(created(ui::AboutWindow), 2);
    close(ui::AboutWindow);
    EXPECT_EQ(destroyed(ui::AboutWindow), 2);
}

TEST_P(WindowRuntimeTest, AWindowIsPlacedFromItsAnchorInTheAnchorsScale)
{
    ASSERT_TRUE(runtime->loadWindow(ui::MainWindow));
    ASSERT_TRUE(runtime->loadWindow(ui::AboutWindow));
    const ScreenPlace main = subject.placeOf(ui::MainWindow);
    for (const platform::Point offset : {platform::Point{15, 25}, platform::Point{-40, 183}}) {
        runtime->placeWindow(ui::AboutWindow, ui::MainWindow, offset);
        const ScreenPlace about = subject.placeOf(ui::AboutWindow);
        EXPECT_EQ(about.topLeft.x, main.topLeft.x + platform::scaled(offset.x, main.dpi)) << offset.x;
        EXPECT_EQ(about.topLeft.y, main.topLeft.y + platform::scaled(offset.y, main.dpi)) << offset.y;
    }
    runtime->closeWindow(ui::AboutWindow);
    close(ui::MainWindow);
}

TEST_P(WindowRuntimeTest, TabPagesShowTheirControlsAndClampToTheFirstAndTheLast)
{
    ASSERT_TRUE(runtime->loadWindow(ui::AboutWindow));
    EXPECT_FALSE(runtime->isVisible(aboutwin::标签1));  // the first page is empty
    EXPECT_FALSE(runtime->isVisible(aboutwin::标签4));
    const struct {
        int page;
        bool usage, maker;
    } cases[] = {{1, true, false}, {99, false, true}, {-3, false, false}, {aboutwin::kMakerPage, false, true}};
    for (const auto& c : cases) {
        runtime->setTabPage(aboutwin::选择夹1, c.page);
        EXPECT_EQ(runtime->isVisible(aboutwin::标签1), c.usage) << c.page;
        EXPECT_EQ(runtime->isVisible(aboutwin::标签4), c.maker) << c.page;
    }
    close(ui::AboutWindow);
}

TEST_P(WindowRuntimeTest, PropertiesStartFromTheDesign)
{
    ASSERT_TRUE(runtime->loadWindow(ui::MainWindow));
    EXPECT_EQ(runtime->timerPeriod(mainwin::时钟2), 30);
    EXPECT_EQ(runtime->timerPeriod(mainwin::时钟1), 0);
    runtime->setTimerPeriod(mainwin::时钟1, -5);
    EXPECT_EQ(runtime->timerPeriod(mainwin::时钟1), 0);
    runtime->setTimerPeriod(mainwin::时钟1, 6000);
    EXPECT_EQ(runtime->timerPeriod(mainwin::时钟1), 6000);

    EXPECT_FALSE(runtime->isVisible(mainwin::按钮5));
    EXPECT_TRUE(runtime->isVisible(mainwin::图片框2));
    runtime->setVisible(mainwin::按钮5, true);
    runtime->setVisible(mainwin::图片框2, false);
    EXPECT_TRUE(runtime->isVisible(mainwin::按钮5));
    EXPECT_FALSE(runtime->isVisible(mainwin::图片框2));

    EXPECT_EQ(runtime->caption(mainwin::按钮7), "1");
    runtime->setCaption(mainwin::按钮7, "");
    EXPECT_EQ(runtime->caption(mainwin::按钮7), "");
    runtime->setCaption(mainwin::标签1, "3－1 海.jpg");
    EXPECT_EQ(runtime->caption(mainwin::标签1), "3－1 海.jpg");
    close(ui::MainWindow);
    EXPECT_EQ(destroyed(ui::MainWindow), 1);
}

// The system's dialog may show the whole path or the name alone.
std::string nameOnly(const Text& path)
{
    return std::filesystem::path(path).filename().string();
}

TEST_P(WindowRuntimeTest, TheFileDialogStartsWithTheLastChosenName)
{
    TempFolder folder;
    const Text first = (folder.path() / "first.jpg").string();
    const Text second = (folder.path() / "second.jpg").string();
    std::ofstream(first) << "a";
    std::ofstream(second) << "b";
    const platform::FileDialogSettings settings{
        .title = "pick", .filter = "pictures (*.jpg)|*.jpg", .initialFolder = folder.path().string()};
    ASSERT_TRUE(runtime->loadWindow(ui::MainWindow));
    DialogUser& user = *subject.user;

    user.willChoose(first);
    EXPECT_EQ(runtime->chooseFile(mainwin::通用对话框1, settings), first);
    EXPECT_EQ(user.startName(), "");
    user.willChoose(second);
    EXPECT_EQ(runtime->chooseFile(mainwin::通用对话框1, settings), second);
    EXPECT_EQ(nameOnly(user.startName()), "first.jpg");
    // A cancelled dialog leaves the last choice as it was.
    for (int cancelled = 0; cancelled < 2; ++cancelled) {
        user.willChoose("");
        EXPECT_EQ(runtime->chooseFile(mainwin::通用对话框1, settings), std::nullopt);
        EXPECT_EQ(nameOnly(user.startName()), "second.jpg");
    }
    close(ui::MainWindow);
}

// A box shows the bytes it was given last, whatever file was expected for it and whether or not a
// preview of that file was made ahead in the meantime: at once, or as soon as its picture is made.
TEST_P(WindowRuntimeTest, ABoxShowsTheLastBytesItWasGiven)
{
    using fixtures::Buffer;
    const auto solid = [](char colour) {
        return fixtures::makeBmp(
            {.width = 4, .height = 4, .bitsPerPixel = 8, .palette = std::string(1, colour), .pixels = Buffer(16, 0)});
    };
    TempFolder folder;
    const Text redFile = (folder.path() / "red.bmp").string();
    const Buffer red = solid('R'), blue = solid('B'), green = solid('G');
    std::ofstream(redFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(red.data()), static_cast<std::streamsize>(red.size()));
    ASSERT_TRUE(runtime->loadWindow(ui::MainWindow));
    const platform::Colour empty = subject.shown(mainwin::图片框1);
    const auto showsSoon = [&](platform::Colour colour) {
        for (int wait = 0; wait < 1000 && subject.shown(mainwin::图片框1) != colour; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return subject.shown(mainwin::图片框1) == colour;
    };

    runtime->expectPicture(mainwin::图片框1, redFile);
    runtime->expectPicture(mainwin::图片框2, (folder.path() / "missing.bmp").string());
    runtime->expectPicture(mainwin::标签1, redFile);              // no picture box
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // time to make the red preview
    EXPECT_EQ(subject.shown(mainwin::图片框1), empty);
    runtime->setPicture(mainwin::图片框1, text::SharedBytes(green));
    runtime->setPicture(mainwin::图片框1, text::SharedBytes(blue));
    EXPECT_TRUE(showsSoon(platform::rgb(0, 0, 255)));
    runtime->setPicture(mainwin::图片框1, text::SharedBytes(red));
    EXPECT_TRUE(showsSoon(platform::rgb(255, 0, 0)));
    runtime->setPicture(mainwin::图片框1, text::SharedBytes());
    EXPECT_EQ(subject.shown(mainwin::图片框1), empty);
    close(ui::MainWindow);
}

RUN_CONTRACT_SUITE(WindowRuntimeTest, kMakers);

}  // namespace
