// Text as the program stores it: bytes in the system's ANSI code page (GBK). Lengths and positions
// count bytes; comparisons are unsigned byte comparisons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Text = std::string;
using Bytes = std::vector<std::uint8_t>;

// The file name of a path: what follows the last backslash that begins a character. A byte of 0x80
// or above opens a two-byte GBK character, so a 0x5C that is its second byte is no separator.
Text fileNameOf(const Text& path);

// Integers as plain decimal digits ("%d"); reals as "%.13g" does it, so 3.0 reads "3".
Text intToText(std::int64_t value);
Text realToText(double value);

// The leading number of a text, read like atof after full-width digits, letters, signs and the
// full-width space have been turned into their ASCII forms. A text without a number gives 0.
double textToNumber(const Text& text);
// A real number used as a list position is cut toward zero.
std::int64_t textToPosition(const Text& text);

// Real comparisons with the program's 1e-7 tolerance.
bool realGreater(double a, double b);
bool realGreaterOrEqual(double a, double b);
bool realLess(double a, double b);
bool realLessOrEqual(double a, double b);
bool realEqual(double a, double b);

// strcmp order on unsigned bytes: negative, zero or positive.
int compareText(const Text& a, const Text& b);
