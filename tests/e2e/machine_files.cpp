// The program's own file facility and bitmap writer do the work, so these helpers add no second
// way of walking, deleting or writing files that could disagree with the first.
#include "machine_files.h"

#include "packs/archive.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_system.h"
#include "wallpaper/bmp_file.h"

using text::Text;
using wallpaper::bmpHeaders;

namespace e2e {

namespace {

win32::Win32Files files;

}  // namespace

void writeBitmap(const std::string& path, COLORREF colour)
{
    constexpr int kSide = 8;
    const auto headers = bmpHeaders(kSide, kSide);
    std::vector<std::uint8_t> file(headers.begin(), headers.end());
    for (int pixel = 0; pixel < kSide * kSide; ++pixel) {  // 8 pixels a row need no filler
        file.insert(file.end(), {GetBValue(colour), GetGValue(colour), GetRValue(colour)});
    }
    writeBytes(path, file);
}

void removeTree(const std::string& path)
{
    files.deleteTree(path);
}

void makeFolders(const std::string& path)
{
    packs::createFolderLevels(files, path);
}

void clearProgramFolders()
{
    removeTree("D:\\jingx");
    removeTree(kWallpapers);
}

std::vector<std::string> filesUnder(const std::string& path)
{
    std::vector<std::string> found;
    const auto listing = files.newListing();
    const auto mode = platform::ListMode::Everything;
    for (Text name = listing->start(path + "\\*", mode); !name.empty(); name = listing->next(mode)) {
        if (name == "." || name == "..") continue;
        if (listing->kind() == platform::EntryKind::File) {
            found.push_back(name);
        } else {
            for (const std::string& inner : filesUnder(path + "\\" + name)) found.push_back(name + "\\" + inner);
        }
    }
    return found;
}

std::vector<std::string> namesIn(const std::string& path)
{
    std::vector<std::string> names;
    const auto listing = files.newListing();
    const auto mode = platform::ListMode::Everything;
    for (Text name = listing->start(path + "\\*", mode); !name.empty(); name = listing->next(mode)) {
        if (name != "." && name != "..") names.push_back(name);
    }
    return names;
}

std::string tempFolder()
{
    return win32::Win32System().tempFolder();
}

bool isFile(const std::string& path)
{
    return files.exists(path) && !files.isFolder(path);
}

std::vector<std::uint8_t> readBytes(const std::string& path)
{
    return files.readFile(path);
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    files.writeFile(path, bytes);
}

}  // namespace e2e
