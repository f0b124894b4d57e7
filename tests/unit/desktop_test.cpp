// The desktop facility's contract, on the recording fake and, under Wine, on the real desktop.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "contract_suite.h"
#include "fakes/fake_desktop.h"
#include "temp_folder.h"
#include "wallpaper/bmp_file.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/win32_desktop.h"
#endif

using text::Text;
using wallpaper::bmpHeaders;

namespace {

struct Settings {
    Text wallpaper, style, tile;
    bool operator==(const Settings&) const = default;
};

struct DesktopUnderTest {
    std::unique_ptr<platform::Desktop> desktop;
    std::function<Settings()> stored;  // what the user's profile holds now
};

DesktopUnderTest makeFake()
{
    auto fake = std::make_unique<FakeDesktop>();
    auto* raw = fake.get();
    return {std::move(fake), [raw] { return Settings{raw->wallpaper, raw->wallpaperStyle, raw->tileWallpaper}; }};
}

#ifdef _WIN32
Text registryText(const char* name)
{
    char value[1024] = {};
    DWORD size = sizeof value - 1;
    RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", name, RRF_RT_REG_SZ, nullptr, value, &size);
    return value;
}

DesktopUnderTest makeWin32()
{
    return {
        std::make_unique<win32::Win32Desktop>(), [] {
            return Settings{registryText("Wallpaper"), registryText("WallpaperStyle"), registryText("TileWallpaper")};
        }};
}
#endif

using DesktopMaker = Implementation<DesktopUnderTest>;

class DesktopTest : public ::testing::TestWithParam<DesktopMaker> {
protected:
    TempFolder folder;
    DesktopUnderTest subject = GetParam().make();

    // A real bitmap, so the desktop has something to show.
    Text bitmap()
    {
        const auto path = folder.path() / "wall.bmp";
        const auto headers = bmpHeaders(1, 1);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(headers.data()), headers.size())
            .write("\xff\x00\x00\x00", 4);
        return path.string();
    }
};

// Windows reads "TileWallpaper" as on or off: only the tiled style may turn it on.
TEST_P(DesktopTest, StoresThePathTheStyleAndTilingOnlyForTheTiledStyle)
{
    const Text path = bitmap();
    const struct {
        int style;
        Text storedStyle, tile;
    } cases[] = {
        {2, "2", "0"},  // stretched
        {1, "1", "1"},  // tiled
        {0, "0", "0"},  // centred
        {-1, "0", "0"},
        {3, "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(subject.desktop->setDesktopWallpaper(path, c.style));
        EXPECT_EQ(subject.stored(), (Settings{path, c.storedStyle, c.tile})) << c.style;
    }
}

const DesktopMaker kMakers[] = {
    {"fake", makeFake},
#ifdef _WIN32
    {"win32", makeWin32},
#endif
};

RUN_CONTRACT_SUITE(DesktopTest, kMakers);

}  // namespace
