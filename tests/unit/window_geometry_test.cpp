// Where the program's windows go and how large they are, on monitors of every scale and pairs of
// monitors of different scales: a laptop at 150 % beside an external screen at 100 %, say.
#include <gtest/gtest.h>

#include "platform/window_geometry.h"
#include "ui/about_window.h"
#include "ui/main_window.h"

namespace {

using platform::Point;
using platform::Size;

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

}  // namespace
