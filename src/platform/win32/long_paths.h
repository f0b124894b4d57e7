// Paths as Windows' file functions take them at any length. Those functions refuse a path of
// MAX_PATH characters or more unless it is in the extended form, "\\?\D:\..." or
// "\\?\UNC\server\share\..." (or the program declares itself aware of long paths and the PC has them
// turned on, Windows 10 1607 and later), and make a folder only where a file name of 8.3 characters
// still fits below that. Wine has no such limit, which is why its tests pass either way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace win32 {

// From this length on a path goes to Windows in the extended form: MAX_PATH less the room a folder
// must leave for an 8.3 name, so that the same path serves every function.
inline constexpr std::size_t kExtendedFormFrom = 260 - 12;

// The full path of a file or folder on a drive or a share, as every file function takes it: in the
// extended form from kExtendedFormFrom characters on, and as it is below that. The extended form
// turns nothing into anything else (no "/" into "\", no "." or ".." away), which the program's own
// paths never need; a path in that form already, or not a full one, is left as it is.
std::wstring extendedPath(std::wstring_view path);

// The path of a drive or a share again, as functions that know nothing of the extended form take it
// (the media interface); any other path is left as it is.
std::wstring ordinaryPath(std::wstring_view path);

}  // namespace win32
