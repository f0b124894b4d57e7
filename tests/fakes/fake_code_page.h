// Code page 936 for the few characters the tests name, spelled as the system spells them: enough to
// tell the code page's characters from the program's own four-byte ones on a system without it.
#pragma once

#include <string_view>

#include "text/utf16.h"

class FakeCodePage936 final : public text::CodePage936 {
public:
    std::u16string toUtf16(std::string_view characters) const override
    {
        std::u16string units;
        for (std::size_t at = 0; at < characters.size();) {
            const auto byte = static_cast<unsigned char>(characters[at]);
            if (byte < 0x80 || byte == kEuroByte) {
                units += byte < 0x80 ? static_cast<char16_t>(byte) : kEuro;
                at += 1;
                continue;
            }
            units += unitOf(characters.substr(at, 2));
            at += 2;
        }
        return units;
    }

    std::optional<text::Text> fromUtf16(std::u16string_view units) const override
    {
        text::Text bytes;
        for (const char16_t unit : units) {
            const std::size_t known = kUnits.find(unit);
            if (unit < 0x80) {
                bytes += static_cast<char>(unit);
            } else if (unit == kEuro) {
                bytes += static_cast<char>(kEuroByte);
            } else if (known != std::u16string_view::npos) {
                bytes += kCharacters.substr(2 * known, 2);
            } else {
                return std::nullopt;
            }
        }
        return bytes;
    }

private:
    // The same characters twice: as UTF-16, and as the build's GBK, two bytes each. 乗 ends in the
    // byte of a backslash.
    static constexpr std::u16string_view kUnits = u"青禾工坊景匣乗表风山水图片音乐第二首自定－";
    static constexpr std::string_view kCharacters = "青禾工坊景匣乗表风山水图片音乐第二首自定－";
    // The code page's one-byte euro sign.
    static constexpr char16_t kEuro = 0x20AC;
    static constexpr unsigned char kEuroByte = 0x80;

    static char16_t unitOf(std::string_view pair)
    {
        for (std::size_t i = 0; i < kUnits.size(); ++i) {
            if (kCharacters.substr(2 * i, 2) == pair) return kUnits[i];
        }
        return u'?';
    }
};
