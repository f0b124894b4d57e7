#include "platform/window_design.h"

#include <algorithm>

namespace platform {

namespace {

int roundedRatio(long long numerator, long long denominator)
{
    const long long half = denominator / 2;
    return static_cast<int>((numerator >= 0 ? numerator + half : numerator - half) / denominator);
}

}  // namespace

int scaled(int designPixels, int dpi)
{
    return roundedRatio(static_cast<long long>(designPixels) * dpi, kDesignDpi);
}

int unscaled(int screenPixels, int dpi)
{
    return dpi > 0 ? roundedRatio(static_cast<long long>(screenPixels) * kDesignDpi, dpi) : screenPixels;
}

int tabPageShown(const ControlDesign& tabControl, int page)
{
    const int last = std::max(static_cast<int>(tabControl.pages.size()) - 1, 0);
    return std::clamp(page, 0, last);
}

bool shownOnTabPage(const ControlDesign& row, int page)
{
    return row.visible && row.tabPage == page;
}

Colour gradientRow(const Gradient& shade, int row, int height)
{
    const int half = height / 2;
    const bool upper = row < half;
    const Colour from = upper ? shade.top : shade.middle;
    const Colour to = upper ? shade.middle : shade.bottom;
    // The lower half runs from its first row, the middle colour, to the last row, the bottom one.
    const int span = upper ? half : height - 1 - half;
    const int step = upper ? row : row - half;
    Colour mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((from >> shift) & 0xFF);
        const int b = static_cast<int>((to >> shift) & 0xFF);
        const int value = span > 0 ? a + (b - a) * step / span : a;
        mixed |= static_cast<Colour>(value) << shift;
    }
    return mixed;
}

}  // namespace platform
