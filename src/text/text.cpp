#include "text/text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace text {

namespace {

std::size_t nameStart(const Text& path)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); i += characterSize(path, i)) {
        if (path[i] == '\\') start = i + 1;
    }
    return start;
}

}  // namespace

Text fileNameOf(const Text& path)
{
    return path.substr(nameStart(path));
}

Text folderOf(const Text& path)
{
    return path.substr(0, nameStart(path));
}

Text intToText(std::int64_t value)
{
    return std::to_string(value);
}

Text realToText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.13g", value);
    return buffer;
}

namespace {

// GBK places the full-width forms of '!'..'~' at 0xA3A1..0xA3FE and the ideographic space at 0xA1A1.
constexpr unsigned char kFullWidthLead = 0xA3;
constexpr unsigned char kSpaceLead = 0xA1;
constexpr unsigned char kSpaceTrail = 0xA1;

Text toHalfWidth(const Text& text)
{
    Text out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t size = characterSize(text, i);
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto trail = size == 2 ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (size == 2 && lead == kFullWidthLead && trail >= 0xA1 && trail <= 0xFE) {
            out += static_cast<char>(trail - 0x80);
        } else if (size == 2 && lead == kSpaceLead && trail == kSpaceTrail) {
            out += ' ';
        } else {
            out.append(text, i, size);
        }
        i += size;
    }
    return out;
}

constexpr double kTolerance = 1e-7;

}  // namespace

double textToNumber(const Text& text)
{
    return std::atof(toHalfWidth(text).c_str());
}

std::int64_t textToPosition(const Text& text)
{
    const double value = std::trunc(textToNumber(text));
    // Positions far outside any list behave like any other out-of-range position.
    if (!(value > -9e18 && value < 9e18)) return 0;
    return static_cast<std::int64_t>(value);
}

bool realGreater(double a, double b)
{
    return a - b > kTolerance;
}

int compareText(const Text& a, const Text& b)
{
    // std::string::compare goes through char_traits<char>, which compares as unsigned char.
    const int order = a.compare(b);
    return (order > 0) - (order < 0);
}

}  // namespace text
