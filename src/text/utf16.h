// The program's text and UTF-16, the form in which the system names files and shows words. A text
// keeps code page 936's own bytes for every character it has, so the texts of the program and the
// GBK names stay what GBK makes them; every other UTF-16 unit or character (an unpaired surrogate
// too, which Windows allows in names) is held in four bytes in GB18030's pattern, so any name the
// system hands over comes back whole. Those bytes never leave the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace text {

// Code page 936 as the system spells it: the one- and two-byte characters of a text.
class CodePage936 {
public:
    virtual ~CodePage936() = default;

    // The units of a run of one-byte and two-byte characters.
    virtual std::u16string toUtf16(std::string_view characters) const = 0;
    // The bytes of a run of units when the code page has every one of them, spelled so that it
    // comes back as the same unit; nothing when it has one only as a look-alike or not at all.
    virtual std::optional<Text> fromUtf16(std::u16string_view units) const = 0;
};

std::u16string toUtf16(std::string_view text, const CodePage936& codePage);
Text fromUtf16(std::u16string_view units, const CodePage936& codePage);

}  // namespace text
