// How both window runtimes read a design: the pages of a tab control and the rows of a gradient;
// and what they take for granted of the program's designs.
#include <gtest/gtest.h>

#include <set>

#include "platform/window_design.h"
#include "ui/designs.h"

namespace {

using platform::rgb;

TEST(WindowDesignTest, DesignPixelsScaleWithTheDisplay)
{
    const struct {
        int design, dpi, screen;
    } cases[] = {
        {297, 96, 297},  {297, 144, 446},  // 445.5 rounds up
        {297, 192, 594}, {-2, 144, -3},    // halves go away from zero on both sides
        {-4, 144, -6},   {1, 120, 1},      // 1.25
        {3, 120, 4},     {5, 168, 9},      // 3.75 and 8.75
        {0, 144, 0},     {192, 144, 288},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::scaled(c.design, c.dpi), c.screen) << c.design << " at " << c.dpi;
        // Back again, every design pixel comes out as it went in.
        EXPECT_EQ(platform::unscaled(c.screen, c.dpi), c.design) << c.screen << " at " << c.dpi;
    }
    EXPECT_EQ(platform::unscaled(301, 144), 201);  // a screen place between two design pixels
}

// A control is named by its number alone, whatever window it is on: a number used twice would
// reach the first control that has it, and the end-to-end driver's search would find either.
TEST(WindowDesignTest, EveryControlOfTheProgramHasANumberOfItsOwn)
{
    std::set<platform::ControlId> taken;
    for (const platform::WindowDesign* design : ui::windowDesigns()) {
        for (const platform::ControlDesign& row : design->controls) {
            EXPECT_NE(row.id, platform::kWindowItself) << row.name;
            EXPECT_TRUE(taken.insert(row.id).second) << row.name << " of " << design->title << " has " << row.id;
        }
    }
}

TEST(WindowDesignTest, TabPagesAreLimitedToTheFirstAndTheLast)
{
    const char* const titles[] = {"a", "b", "c"};
    const platform::ControlDesign tabs{
        .id = 1, .name = "tabs", .kind = platform::ControlKind::TabControl, .pages = titles};
    const platform::ControlDesign none{.id = 2, .name = "none", .kind = platform::ControlKind::TabControl};
    const struct {
        const platform::ControlDesign& tabControl;
        int asked, shown;
    } cases[] = {{tabs, 0, 0}, {tabs, 2, 2}, {tabs, 3, 2}, {tabs, 99, 2}, {tabs, -1, 0}, {none, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(platform::tabPageShown(c.tabControl, c.asked), c.shown) << c.asked;
}

TEST(WindowDesignTest, AControlShowsOnItsOwnPageWhenItIsVisible)
{
    const platform::ControlDesign onPage1{.id = 1, .name = "shown", .kind = platform::ControlKind::Label, .tabPage = 1};
    const platform::ControlDesign hidden{
        .id = 2, .name = "hidden", .kind = platform::ControlKind::Label, .tabPage = 1, .visible = false};
    EXPECT_TRUE(platform::shownOnTabPage(onPage1, 1));
    EXPECT_FALSE(platform::shownOnTabPage(onPage1, 0));
    EXPECT_FALSE(platform::shownOnTabPage(hidden, 1));
}

TEST(WindowDesignTest, GradientsRunToTheMiddleColourAndOnToTheBottom)
{
    const platform::Gradient shade{rgb(0, 100, 200), rgb(100, 100, 100), rgb(200, 0, 0)};
    const struct {
        int row, height;
        platform::Colour colour;
    } cases[] = {
        {0, 10, rgb(0, 100, 200)},    // the top colour on the first row
        {1, 10, rgb(20, 100, 180)},   // a fifth of the way down the upper half
        {5, 10, rgb(100, 100, 100)},  // the middle colour starts the lower half
        {7, 10, rgb(150, 50, 50)},    // half of the lower half's four steps
        {9, 10, rgb(200, 0, 0)},      // the bottom colour on the last row
        {4, 9, rgb(100, 100, 100)},   // an odd height gives the lower half the extra row
        {8, 9, rgb(200, 0, 0)},
        {0, 1, rgb(100, 100, 100)},  // one row is all lower half, with nowhere to go
        {1, 3, rgb(100, 100, 100)},
        {2, 3, rgb(200, 0, 0)},
        {2, 7, rgb(66, 100, 134)},  // two thirds of the way, each channel cut toward the top colour
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::gradientRow(shade, c.row, c.height), c.colour) << "row " << c.row << " of " << c.height;
    }
}

}  // namespace
