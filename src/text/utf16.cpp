#include "text/utf16.h"

#include <cstdint>

namespace text {

namespace {

using detail::inRange;

// A four-byte character is a number counted through the pattern, the last byte fastest:
// 0x81 0x30 0x81 0x30 is 0, 0x81 0x30 0x81 0x31 is 1, 0x81 0x30 0x82 0x30 is 10.
constexpr std::uint32_t kFourthBytes = 10;
constexpr std::uint32_t kThirdBytes = 126;
constexpr std::uint32_t kSecondBytes = 10;
constexpr std::uint32_t kPerThird = kFourthBytes;
constexpr std::uint32_t kPerSecond = kPerThird * kThirdBytes;
constexpr std::uint32_t kPerLead = kPerSecond * kSecondBytes;

// A unit of the basic plane is its own number: a private choice rather than GB18030's table for
// that plane, which counts only what GB18030's two-byte set lacks (and that set is not code page
// 936's) and has no place for an unpaired surrogate. The supplementary planes start where GB18030
// starts them, at 0x90 0x30 0x81 0x30, so a character beyond the basic plane has GB18030's bytes.
constexpr std::uint32_t kSupplementaryStart = (0x90 - 0x81) * kPerLead;
constexpr std::uint32_t kSupplementaryCount = 0x100000;
constexpr char16_t kReplacement = 0xFFFD;

void appendFourByte(Text& text, std::uint32_t number)
{
    text += static_cast<char>(0x81 + number / kPerLead);
    text += static_cast<char>(0x30 + number / kPerSecond % kSecondBytes);
    text += static_cast<char>(0x81 + number / kPerThird % kThirdBytes);
    text += static_cast<char>(0x30 + number % kFourthBytes);
}

std::uint32_t fourByteNumber(std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    return (byte(0) - 0x81) * kPerLead + (byte(1) - 0x30) * kPerSecond + (byte(2) - 0x81) * kPerThird +
           (byte(3) - 0x30);
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A number no conversion makes (the pattern has room for more than the units and characters
// there are) stands for a character that cannot be told.
void appendUnitsOf(std::u16string& units, std::uint32_t number)
{
    if (number <= 0xFFFF) {
        units += static_cast<char16_t>(number);
    } else if (number >= kSupplementaryStart && number - kSupplementaryStart < kSupplementaryCount) {
        const std::uint32_t offset = number - kSupplementaryStart;
        units += static_cast<char16_t>(0xD800 + (offset >> 10));
        units += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    } else {
        units += kReplacement;
    }
}

bool twoByteCharacterAt(std::string_view bytes, std::size_t at)
{
    return bytes.size() - at >= 2 && inRange(bytes[at], 0x81, 0xFE) &&
           (inRange(bytes[at + 1], 0x40, 0x7E) || inRange(bytes[at + 1], 0x80, 0xFE));
}

// Whether the code page spelled every unit as a character of its own: ASCII as itself, anything
// else as a lead and a trail byte. The code page's one-byte euro sign (0x80) would read as the lead
// of a two-byte character in every walk over the text, so such a unit is held in four bytes too.
bool spelledUnitByUnit(std::string_view bytes, std::u16string_view units)
{
    std::size_t at = 0;
    for (const char16_t unit : units) {
        if (unit < 0x80) {
            if (at == bytes.size() || static_cast<unsigned char>(bytes[at]) != unit) return false;
            at += 1;
        } else {
            if (!twoByteCharacterAt(bytes, at)) return false;
            at += 2;
        }
    }
    return at == bytes.size();
}

}  // namespace

std::u16string toUtf16(std::string_view text, const CodePage936& codePage)
{
    std::u16string units;
    std::size_t run = 0;  // where the characters the code page spells begin
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = characterSize(text, at);
        if (size == 4) {
            if (at > run) units += codePage.toUtf16(text.substr(run, at - run));
            appendUnitsOf(units, fourByteNumber(text.substr(at, 4)));
            run = at + 4;
        }
        at += size;
    }
    if (run == 0) return codePage.toUtf16(text);
    if (run < text.size()) units += codePage.toUtf16(text.substr(run));
    return units;
}

Text fromUtf16(std::u16string_view units, const CodePage936& codePage)
{
    // Names and words are nearly always all GBK: then one call spells the whole.
    if (std::optional<Text> whole = codePage.fromUtf16(units); whole && spelledUnitByUnit(*whole, units)) {
        return std::move(*whole);
    }
    Text text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            text += static_cast<char>(unit);
            continue;
        }
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            const std::uint32_t offset = (static_cast<std::uint32_t>(unit - 0xD800) << 10) | (units[i + 1] - 0xDC00);
            appendFourByte(text, kSupplementaryStart + offset);
            ++i;
            continue;
        }
        const std::u16string_view one = units.substr(i, 1);
        std::optional<Text> spelled;
        if (!isHighSurrogate(unit) && !isLowSurrogate(unit)) spelled = codePage.fromUtf16(one);
        if (spelled && spelledUnitByUnit(*spelled, one)) {
            text += *spelled;
        } else {
            appendFourByte(text, unit);
        }
    }
    return text;
}

}  // namespace text
