// Files on the test machine, arranged and read the way a user or the system would see them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// The Windows wallpaper folder the program scans at start-up.
inline const std::string kWallpapers = "C:\\windows\\Web\\Wallpaper";

// A solid 8 x 8 24-bit bitmap, so a box's pixels tell which file it shows.
void writeBitmap(const std::string& path, COLORREF colour);
void removeTree(const std::string& path);
// The folder and every level above it that is missing.
void makeFolders(const std::string& path);
// An empty drive D: and an empty Windows wallpaper folder, as every test starts and ends.
void clearProgramFolders();
// Every file below the folder, as paths relative to it.
std::vector<std::string> filesUnder(const std::string& path);
// The names in the folder itself, of files and folders alike.
std::vector<std::string> namesIn(const std::string& path);
// The user's temporary folder, without a trailing backslash.
std::string tempFolder();
bool isFile(const std::string& path);
std::vector<std::uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace e2e
