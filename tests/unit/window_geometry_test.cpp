// Where the program's windows go and how large they are, on monitors of every scale and pairs of
// monitors of different scales: a laptop at 150 % beside an external screen at 100 %, say.
#include <gtest/gtest.h>

#include "platform/window_geometry.h"
#include "ui/about_window.h"
#include "ui/main_window.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

// A window moved to a monitor of another scale, the rectangle the system suggests for it there,
// the frame it draws around it there, and where the window goes.
struct ScaleChange {
    const platform::WindowDesign& design;
    int dpi;
    Rect suggested;
    Size frameAtDesignDpi;
    Size frameAtDpi;
    Rect placed;
};

void expectPlaced(const ScaleChange& c)
{
    const Rect placed = platform::placeAfterScaleChange(c.design, c.suggested, c.frameAtDesignDpi, c.frameAtDpi, c.dpi);
    EXPECT_EQ(placed.left, c.placed.left) << c.design.title << " at " << c.dpi;
    EXPECT_EQ(placed.top, c.placed.top) << c.design.title << " at " << c.dpi;
    EXPECT_EQ(placed.width, c.placed.width) << c.design.title << " at " << c.dpi;
    EXPECT_EQ(placed.height, c.placed.height) << c.design.title << " at " << c.dpi;
}

TEST(WindowGeometryTest, AboutHangsBelowTheMainWindowInTheMainWindowsOwnScale)
{
    // The About window's own monitor plays no part: its place is the main window's corner plus
    // the gap, both in the main window's pixels. Reading the corner back in design pixels of one
    // scale and writing it in another's put it far off, on the wrong monitor.
    const struct {
        Point main;
        int mainDpi;
        Point about;
    } cases[] = {
        {{100, 50}, 96, {100, 233}},
        {{2020, 50}, 144, {2020, 325}},  // 183 at 150 % is 274.5, rounded away from zero
        {{-1240, 600}, 96, {-1240, 783}},
        {{40, 600}, 192, {40, 966}},  // off the screen's edge is allowed
        {{-1500, -20}, 120, {-1500, 209}},
    };
    for (const auto& c : cases) {
        const Point about = platform::placeFrom(c.main, c.mainDpi, {0, 183});
        EXPECT_EQ(about.x, c.about.x) << c.main.x << " at " << c.mainDpi;
        EXPECT_EQ(about.y, c.about.y) << c.main.y << " at " << c.mainDpi;
    }
}

TEST(WindowGeometryTest, AWindowKeepsItsDesignsClientAreaInWhateverFrameTheMonitorGives)
{
    // A frame of 8 x 31 at 96 DPI; where the system scales frames it is 12 x 45 at 144 DPI and
    // 16 x 60 at 192, and where it does not (per-monitor awareness on Windows 8.1) it stays 8 x 31.
    const Size designFrame{8, 31};
    const struct {
        const platform::WindowDesign& design;
        int dpi;
        Size frame;
        Size outer;
    } cases[] = {
        {ui::mainwin::design, 96, designFrame, {297, 181}},
        {ui::mainwin::design, 144, {12, 45}, {446, 270}},  // 289 x 150 scaled is 434 x 225
        {ui::mainwin::design, 144, designFrame, {442, 256}},
        {ui::aboutwin::design, 96, designFrame, {287, 133}},
        {ui::aboutwin::design, 144, {12, 45}, {431, 198}},
        {ui::aboutwin::design, 192, {16, 60}, {574, 264}},
    };
    for (const auto& c : cases) {
        const Size outer = platform::outerSizeAt(c.design, designFrame, c.frame, c.dpi);
        EXPECT_EQ(outer.width, c.outer.width) << c.design.title << " at " << c.dpi;
        EXPECT_EQ(outer.height, c.outer.height) << c.design.title << " at " << c.dpi;
    }
}

// The first per-monitor awareness: no scale of the window's own, the monitor's instead, and a frame
// the system draws at its own scale whatever the monitor's (8 x 31 on a system of 96 DPI, 10 x 38
// on one of 120, held at 96 DPI as 8 x 30).
TEST(WindowGeometryTest, OnWindows81AndWindows10Before1607AWindowTakesItsMonitorsScaleInTheSystemsFrame)
{
    EXPECT_EQ(platform::windowScale(0, 144, 96), 144);
    EXPECT_EQ(platform::windowScale(0, 96, 120), 96);
    // The system suggests the old rectangle scaled, frame and all: too large.
    const ScaleChange cases[] = {
        {ui::mainwin::design, 144, {1400, 150, 446, 272}, {8, 31}, {8, 31}, {1400, 150, 442, 256}},
        {ui::mainwin::design, 96, {300, 150, 295, 171}, {8, 31}, {8, 31}, {300, 150, 297, 181}},
        {ui::mainwin::design, 192, {2000, 80, 594, 362}, {8, 31}, {8, 31}, {2000, 80, 586, 331}},
        {ui::aboutwin::design, 144, {1400, 333, 431, 200}, {8, 31}, {8, 31}, {1400, 333, 427, 184}},
        {ui::mainwin::design, 144, {-900, 40, 446, 272}, {8, 30}, {10, 38}, {-900, 40, 444, 265}},
    };
    for (const ScaleChange& c : cases) expectPlaced(c);
}

// The window's own scale, and a frame the system scales with the monitor once asked to, as the
// program does while the window is made; but a rectangle suggested as the old one scaled, which
// rounding lets drift.
TEST(WindowGeometryTest, OnWindows10Version1607AWindowTakesItsOwnScaleInAFrameScaledWithIt)
{
    EXPECT_EQ(platform::windowScale(144, 0, 96), 144);
    EXPECT_EQ(platform::windowScale(120, 144, 96), 120);
    const ScaleChange cases[] = {
        {ui::mainwin::design, 144, {1400, 150, 446, 272}, {8, 31}, {12, 45}, {1400, 150, 446, 270}},
        {ui::mainwin::design, 96, {300, 150, 297, 180}, {8, 31}, {8, 31}, {300, 150, 297, 181}},
        {ui::mainwin::design, 120, {300, 150, 371, 226}, {8, 31}, {10, 38}, {300, 150, 371, 226}},
        {ui::aboutwin::design, 192, {1400, 333, 575, 264}, {8, 31}, {16, 60}, {1400, 333, 574, 264}},
    };
    for (const ScaleChange& c : cases) expectPlaced(c);
}

// The second per-monitor awareness: the system asks the window its size at the new scale first and
// suggests that, which the window keeps.
TEST(WindowGeometryTest, OnWindows10Version1703AndLaterAWindowKeepsTheSizeItWasAskedFor)
{
    EXPECT_EQ(platform::windowScale(144, 0, 96), 144);
    EXPECT_EQ(platform::windowScale(0, 0, 120), 120);  // Windows 7, for each of its windows
    const ScaleChange cases[] = {
        {ui::mainwin::design, 144, {1400, 150, 446, 270}, {8, 31}, {12, 45}, {1400, 150, 446, 270}},
        {ui::mainwin::design, 192, {-1500, -20, 594, 360}, {8, 31}, {16, 60}, {-1500, -20, 594, 360}},
        {ui::aboutwin::design, 96, {100, 233, 287, 133}, {8, 31}, {8, 31}, {100, 233, 287, 133}},
    };
    for (const ScaleChange& c : cases) expectPlaced(c);
}

}  // namespace
