#include "test_files.h"

#include "platform/posix/posix_files.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/win32_files.h"
#endif

using text::Text;

namespace fs = std::filesystem;

namespace {

FilesUnderTest makePosix(const fs::path& folder)
{
    auto files = std::make_unique<posix::PosixFiles>(folder);
    auto* raw = files.get();
    fs::create_directories(raw->hostPath("D:\\t"));
    return {std::move(files),
            "D:\\t",
            [raw](const Text& path) { fs::create_directory(raw->hostPath(path)); },
            [raw](const Text& path) {
                fs::permissions(raw->hostPath(path),
                                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove);
            },
            {}};
}

#ifdef _WIN32
FilesUnderTest makeWin32(const fs::path& folder)
{
    return {std::make_unique<win32::Win32Files>(),
            folder.string(),
            [](const Text& path) { CreateDirectoryA(path.c_str(), nullptr); },
            [](const Text& path) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY); },
            [](const Text& path) {
                // Folders open only with the backup flag; files take it too.
                HANDLE file = CreateFileA(
                    path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
                return std::shared_ptr<void>(file, [](HANDLE held) { CloseHandle(held); });
            }};
}
#endif

}  // namespace

std::vector<FilesMaker> filesMakers()
{
    return {
        {"posix", makePosix},
#ifdef _WIN32
        {"win32", makeWin32},
#endif
    };
}
