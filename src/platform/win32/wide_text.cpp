#include "platform/win32/wide_text.h"

#include <windows.h>

namespace win32 {

namespace {

constexpr UINT kGbk = 936;

}  // namespace

std::wstring wide(std::string_view gbk)
{
    if (gbk.empty()) return {};
    const int size = static_cast<int>(gbk.size());
    std::wstring result(static_cast<std::size_t>(MultiByteToWideChar(kGbk, 0, gbk.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(kGbk, 0, gbk.data(), size, result.data(), static_cast<int>(result.size()));
    return result;
}

text::Text gbk(std::wstring_view wide)
{
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    text::Text result(
        static_cast<std::size_t>(WideCharToMultiByte(kGbk, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(kGbk, 0, wide.data(), size, result.data(), static_cast<int>(result.size()), nullptr, nullptr);
    return result;
}

}  // namespace win32
