// The form in which the program's paths reach Windows' file functions, at every length.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/long_paths.h"

namespace {

using win32::extendedPath;
using win32::kExtendedFormFrom;
using win32::ordinaryPath;

// A path of exactly `length` characters that begins as `start` does.
std::wstring pathOf(std::wstring start, std::size_t length)
{
    start.resize(length, L'x');
    return start;
}

TEST(LongPathsTest, FromTheLimitOnAPathGoesInTheExtendedFormAndComesBack)
{
    const std::size_t limit = kExtendedFormFrom;
    const struct {
        std::wstring path;
        std::wstring extended;
    } cases[] = {
        {pathOf(L"D:\\pics\\", limit - 1), pathOf(L"D:\\pics\\", limit - 1)},
        {pathOf(L"D:\\pics\\", limit), L"\\\\?\\" + pathOf(L"D:\\pics\\", limit)},
        {pathOf(L"c:\\pics\\", 400), L"\\\\?\\" + pathOf(L"c:\\pics\\", 400)},
        {pathOf(L"\\\\server\\share\\", limit - 1), pathOf(L"\\\\server\\share\\", limit - 1)},
        {pathOf(L"\\\\server\\share\\", limit), L"\\\\?\\UNC\\" + pathOf(L"server\\share\\", limit - 2)},
        // In the extended form already, or no full path of a drive or a share: as they are.
        {pathOf(L"\\\\?\\D:\\pics\\", 400), pathOf(L"\\\\?\\D:\\pics\\", 400)},
        {pathOf(L"\\\\?\\UNC\\server\\share\\", 400), pathOf(L"\\\\?\\UNC\\server\\share\\", 400)},
        {pathOf(L"\\\\.\\COM1\\", 400), pathOf(L"\\\\.\\COM1\\", 400)},
        {pathOf(L"pics\\", 400), pathOf(L"pics\\", 400)},
        {pathOf(L"D:pics\\", 400), pathOf(L"D:pics\\", 400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path.size() << " characters from " << c.path.substr(0, 16));
        EXPECT_EQ(extendedPath(c.path), c.extended);
        // What was made extended is the same path again in the ordinary form.
        if (c.extended != c.path) EXPECT_EQ(ordinaryPath(c.extended), c.path);
    }
}

TEST(LongPathsTest, OnlyADriveOrAShareComesOutOfTheExtendedForm)
{
    const struct {
        std::wstring path;
        std::wstring ordinary;
    } cases[] = {
        {L"\\\\?\\D:\\PICS~1\\A.WAV", L"D:\\PICS~1\\A.WAV"},
        {L"\\\\?\\UNC\\server\\share\\A.WAV", L"\\\\server\\share\\A.WAV"},
        {L"D:\\PICS~1\\A.WAV", L"D:\\PICS~1\\A.WAV"},
        {L"\\\\?\\Volume{0b1e2a3c-0000-0000-0000-100000000000}\\A.WAV",
         L"\\\\?\\Volume{0b1e2a3c-0000-0000-0000-100000000000}\\A.WAV"},
    };
    for (const auto& c : cases) EXPECT_EQ(ordinaryPath(c.path), c.ordinary);
}

}  // namespace

#endif
