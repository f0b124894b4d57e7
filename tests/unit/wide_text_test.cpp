// The conversions between the program's GBK text and the system's UTF-16, as Windows makes them.
#ifdef _WIN32
#include <gtest/gtest.h>

#include "platform/win32/wide_text.h"

namespace {

TEST(WideTextTest, GbkAndUtf16ComeAndGoWhole)
{
    const struct {
        text::Text gbk;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"D:\\jingx\\tp\\zmbj.bmp", L"D:\\jingx\\tp\\zmbj.bmp"},
        {"青禾工坊——景匣", L"青禾工坊——景匣"},
        // 乗 ends in the byte of a backslash, which stays the character's own.
        {"D:\\\x81\x5c\\a.jpg", L"D:\\乗\\a.jpg"},
        {"风景\\山水.jpg", L"风景\\山水.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win32::wide(c.gbk), c.wide) << c.gbk;
        EXPECT_EQ(win32::gbk(c.wide), c.gbk) << c.gbk;
    }
}

TEST(WideTextTest, ACharacterGbkCannotSpellBecomesAQuestionMark)
{
    EXPECT_EQ(win32::gbk(L"a\u0e01b"), "a?b");  // a Thai letter
}

}  // namespace
#endif
