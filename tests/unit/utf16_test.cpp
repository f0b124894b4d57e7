// The program's text and UTF-16, over a code page that knows a few characters and, under Wine, over
// the system's code page 936: every unit and character comes back, and GBK stays GBK.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "contract_suite.h"
#include "fakes/fake_code_page.h"
#include "text/utf16.h"

#ifdef _WIN32
#include "platform/win32/wide_text.h"
#endif

using text::characterSize;
using text::CodePage936;
using text::fromUtf16;
using text::Text;
using text::toUtf16;

namespace {

const CodePage936& fakeCodePage()
{
    static const FakeCodePage936 codePage;
    return codePage;
}

using CodePageMaker = Implementation<const CodePage936&>;

class Utf16Test : public ::testing::TestWithParam<CodePageMaker> {
protected:
    const CodePage936& codePage = GetParam().make();

    Text textOf(std::u16string_view units) const { return fromUtf16(units, codePage); }
    std::u16string unitsOf(std::string_view text) const { return toUtf16(text, codePage); }
};

std::size_t countCharacters(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += characterSize(text, at)) ++count;
    return count;
}

// What a name of these units is made of, as a person reads it: a paired surrogate is one character.
std::size_t countCodePoints(std::u16string_view units)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < units.size(); ++i, ++count) {
        const bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                          units[i + 1] <= 0xDFFF;
        if (pair) ++i;
    }
    return count;
}

std::string hex(std::string_view text)
{
    std::string out;
    char byte[4];
    for (const char c : text) {
        std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
        out += byte;
    }
    return out;
}

TEST_P(Utf16Test, GbkKeepsItsBytesAndEverythingElseTakesFour)
{
    const struct {
        std::u16string_view units;
        Text text;
    } cases[] = {
        {u"", ""},
        {u"D:\\jingx\\tp\\zmbj.bmp", "D:\\jingx\\tp\\zmbj.bmp"},
        {u"青禾工坊－景匣", "青禾工坊－景匣"},
        {u"D:\\乗\\a.jpg", "D:\\\x81\x5C\\a.jpg"},              // a trail byte that is a backslash
        {u"Björk.jpg", "Bj\x81\x30\x99\x36rk.jpg"},             // ö is U+00F6, number 246
        {u"Ølberg", "\x81\x30\x96\x36lberg"},                   // Ø is U+00D8
        {u"한글", "\x85\x33\xAD\x30\x84\x35\xAD\x34"},          // Hangul
        {u"😀", "\x94\x39\xFC\x36"},                             // GB18030's own bytes for U+1F600
        {u"a\xD800z", "a\x85\x33\xF0\x36z"},                    // an unpaired high surrogate
        {u"\xDC00\xD800", "\x85\x34\xD9\x30\x85\x33\xF0\x36"},  // and low before high: no pair
        {u"\x20AC", "\x81\x36\xD1\x34"},                        // not the code page's one-byte euro
        {u"风景\\😀\\山水.jpg", "风景\\\x94\x39\xFC\x36\\山水.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(textOf(c.units)), hex(c.text)) << c.text;
        EXPECT_TRUE(unitsOf(c.text) == c.units) << c.text;
    }
}

TEST_P(Utf16Test, EveryUnitComesBackAsOneCharacter)
{
    std::vector<unsigned> lost, split, respelled;
    for (unsigned value = 0; value <= 0xFFFF; ++value) {
        const std::u16string units(1, static_cast<char16_t>(value));
        const Text text = textOf(units);
        if (unitsOf(text) != units) lost.push_back(value);
        if (text.empty() || characterSize(text, 0) != text.size()) split.push_back(value);
        // Whatever the code page spells as two bytes keeps those bytes.
        const std::optional<Text> spelled = codePage.fromUtf16(units);
        if (value >= 0x80 && spelled && spelled->size() == 2 && *spelled != text) respelled.push_back(value);
    }
    EXPECT_TRUE(lost.empty()) << lost.size() << " units lost, the first U+" << std::hex << lost.front();
    EXPECT_TRUE(split.empty()) << split.size() << " units not one character, the first U+" << std::hex << split.front();
    EXPECT_TRUE(respelled.empty()) << respelled.size() << " units respelled, the first U+" << std::hex
                                   << respelled.front();
    // And every character beyond the basic plane, in a stride that meets every lead byte.
    for (std::uint32_t point = 0x10000; point <= 0x10FFFF; point += 97) {
        const std::uint32_t offset = point - 0x10000;
        const std::u16string pair{static_cast<char16_t>(0xD800 + (offset >> 10)),
                                  static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
        const Text text = textOf(pair);
        ASSERT_EQ(text.size(), 4u) << std::hex << point;
        ASSERT_EQ(characterSize(text, 0), 4u) << std::hex << point;
        ASSERT_TRUE(unitsOf(text) == pair) << std::hex << point;
    }
}

TEST_P(Utf16Test, RandomNamesComeBackWithTheirCharactersWhole)
{
    // Units of every kind a name may mix, backslashes and digits among them, since those are what
    // a walk over the text and the four-byte pattern could mistake.
    const std::u16string_view pool = u"\\.0123456789aZ 青禾乗表－öØß한글😀😎\xD800\xDBFF\xDC00\xDFFF\x20AC\xFFFF";
    std::mt19937 random(20);
    std::uniform_int_distribution<int> length(0, 24), pick(0, static_cast<int>(pool.size()) - 1), anyUnit(0, 0xFFFF),
        kind(0, 3);
    for (int round = 0; round < 3000; ++round) {
        std::u16string units;
        for (int n = length(random); n > 0; --n) {
            units += kind(random) == 0 ? static_cast<char16_t>(anyUnit(random)) : pool[pick(random)];
        }
        const Text text = textOf(units);
        ASSERT_TRUE(unitsOf(text) == units) << "round " << round << ": " << hex(text);
        ASSERT_EQ(countCharacters(text), countCodePoints(units)) << "round " << round << ": " << hex(text);
    }
}

const CodePageMaker kCodePages[] = {
    {"fake", fakeCodePage},
#ifdef _WIN32
    {"win32", win32::systemCodePage936},
#endif
};

RUN_CONTRACT_SUITE(Utf16Test, kCodePages);

#ifdef _WIN32
// Every name and word crosses to Windows through these two.
TEST(WideTextTest, SpeaksToWindowsInUtf16WhateverTheName)
{
    EXPECT_EQ(win32::wide("青禾工坊——景匣"), L"青禾工坊——景匣");
    EXPECT_EQ(win32::gbk(L"D:\\乗\\a.jpg"), "D:\\\x81\x5C\\a.jpg");
    const std::wstring name = L"C:\\users\\Jörg\\한글 😀.jpg";
    EXPECT_EQ(win32::wide(win32::gbk(name)), name);
    EXPECT_EQ(win32::gbk(std::wstring(1, L'\xD800')), "\x85\x33\xF0\x36");
}
#endif

}  // namespace
