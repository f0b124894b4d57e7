#include "platform/win32/wide_text.h"

#include <windows.h>

namespace win32 {

namespace {

constexpr UINT kGbk = 936;

// The system reads and writes the units in place: wchar_t is a 16-bit UTF-16 unit on Windows.
class SystemCodePage936 final : public text::CodePage936 {
public:
    std::u16string toUtf16(std::string_view characters) const override
    {
        if (characters.empty()) return {};
        const int size = static_cast<int>(characters.size());
        std::u16string units(
            static_cast<std::size_t>(MultiByteToWideChar(kGbk, 0, characters.data(), size, nullptr, 0)), u'\0');
        MultiByteToWideChar(
            kGbk, 0, characters.data(), size, reinterpret_cast<wchar_t*>(units.data()), static_cast<int>(units.size()));
        return units;
    }

    // Without WC_NO_BEST_FIT_CHARS the system would spell "ö" as "o", and the name would be lost.
    std::optional<text::Text> fromUtf16(std::u16string_view units) const override
    {
        if (units.empty()) return text::Text();
        const auto* wide = reinterpret_cast<const wchar_t*>(units.data());
        const int size = static_cast<int>(units.size());
        BOOL substituted = FALSE;
        const int length =
            WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide, size, nullptr, 0, nullptr, &substituted);
        if (length <= 0 || substituted) return std::nullopt;
        text::Text bytes(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide, size, bytes.data(), length, nullptr, nullptr);
        return bytes;
    }
};

const SystemCodePage936 kCodePage;

}  // namespace

const text::CodePage936& systemCodePage936()
{
    return kCodePage;
}

std::wstring wide(std::string_view text)
{
    const std::u16string units = text::toUtf16(text, kCodePage);
    return std::wstring(units.begin(), units.end());
}

text::Text gbk(std::wstring_view wide)
{
    return text::fromUtf16(std::u16string(wide.begin(), wide.end()), kCodePage);
}

}  // namespace win32
