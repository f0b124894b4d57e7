// The program's text is GBK (code page 936) on every system; Windows is spoken to in UTF-16 through
// the wide functions, so what the program shows and the names it uses are the same whatever code
// page the system runs with.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace win32 {

// A GBK byte that begins no character it can finish, and a character GBK cannot spell, both come
// out as the system's own conversions give them: a replacement for the first, "?" for the second.
std::wstring wide(std::string_view gbk);
text::Text gbk(std::wstring_view wide);

}  // namespace win32
