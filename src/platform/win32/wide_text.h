// The program's text on every system is GBK (code page 936) with four-byte characters for what GBK
// lacks (text/utf16.h); Windows is spoken to in UTF-16 through the wide functions, so what the
// program shows and the names it uses are the same whatever code page the system runs with, and
// any name the system hands over comes back whole.
#pragma once

#include <string>
#include <string_view>

#include "text/utf16.h"

namespace win32 {

// A GBK byte that begins no character it can finish comes out as the system's conversion gives it.
std::wstring wide(std::string_view text);
text::Text gbk(std::wstring_view wide);

// Code page 936 as this system converts it.
const text::CodePage936& systemCodePage936();

}  // namespace win32
