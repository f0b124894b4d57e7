// How long the picture scan takes over a large tree, beside the system's own walk of the same tree
// in the same run: one find(1) walk with the three patterns on Linux, and "cmd /c dir /s /b" on
// Windows (or under Wine). Usage: bench_scan [folders] [files-per-folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "pictures/scan.h"

#ifdef _WIN32
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_files.h"
#else
#include "platform/posix/posix_files.h"
#endif

using text::fileNameOf;
using text::Text;

namespace fs = std::filesystem;

namespace {

// 50 top folders, each with its share of sub-folders; files cycle through the three picture
// extensions in mixed case and a non-picture one.
void makeTree(const fs::path& root, int folders, int filesPerFolder)
{
    const char* const extensions[] = {".jpg", ".GIF", ".bmp", ".txt", ".Jpg"};
    int made = 0;
    for (int top = 0; made < folders; ++top) {
        const fs::path topFolder = root / ("album" + std::to_string(top));
        for (int sub = 0; sub < folders / 50 && made < folders; ++sub, ++made) {
            const fs::path folder = sub == 0 ? topFolder : topFolder / ("part" + std::to_string(sub));
            fs::create_directories(folder);
            for (int f = 0; f < filesPerFolder; ++f) {
                std::ofstream(folder / ("pic" + std::to_string(f) + extensions[f % 5]));
            }
        }
    }
}

double seconds(const std::chrono::steady_clock::duration& d)
{
    return std::chrono::duration<double>(d).count();
}

template <typename Run>
double median(int runs, Run run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(seconds(std::chrono::steady_clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long linesOf(const fs::path& file, bool picturesOnly)
{
    std::ifstream in(file);
    long count = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const Text name = fileNameOf(line);
        const bool picture = platform::matchesWildcard(name, "*.jpg") || platform::matchesWildcard(name, "*.gif") ||
                             platform::matchesWildcard(name, "*.bmp");
        if (!picturesOnly || picture) ++count;
    }
    return count;
}

// The program's own file facility over the tree, where the program would see it, and the
// system's walk of the same tree writing what it finds to a file.
#ifdef _WIN32
struct Platform {
    explicit Platform(const fs::path& work) : tree(work / "tree"), found(work / "found.txt") {}
    fs::path tree, found;
    win32::Win32Files files;
    // Wide, so that a temporary folder in a profile named in any script is reached.
    Text source() const { return win32::gbk(tree.wstring()); }
    const char* referenceName = "cmd /c dir /s /b";
    // The whole tree, files only; its lines are matched against the patterns after the clock stops.
    void runReference() const
    {
        _wsystem((L"dir /s /b /a-d \"" + tree.wstring() + L"\" > \"" + found.wstring() + L"\"").c_str());
    }
    long referencePictures() const { return linesOf(found, true); }
};
#else
struct Platform {
    explicit Platform(const fs::path& work) : tree(work / "D" / "tree"), found(work / "found.txt"), files(work) {}
    fs::path tree, found;
    posix::PosixFiles files;  // "D:\tree" is <work>/D/tree
    Text source() const { return "D:\\tree"; }
    const char* referenceName = "find, one walk";
    void runReference() const
    {
        const std::string patterns = "\\( -iname '*.jpg' -o -iname '*.gif' -o -iname '*.bmp' \\)";
        std::system(("find '" + tree.string() + "' -type f " + patterns + " > '" + found.string() + "'").c_str());
    }
    long referencePictures() const { return linesOf(found, false); }
};
#endif

}  // namespace

int main(int argc, char** argv)
{
    const int folders = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int filesPerFolder = argc > 2 ? std::atoi(argv[2]) : 20;
    const fs::path work = fs::temp_directory_path() / ("jingx-scan-bench-" + std::to_string(std::random_device{}()));
    Platform host(work);
    makeTree(host.tree, folders, filesPerFolder);

    std::int64_t found = 0;
    const double ours = median(5, [&] {
        Text folder = host.source();
        text::TextList pictures;
        pictures::scanPictureTree(host.files, folder, pictures::kPicturePatterns, pictures);
        found = pictures.count();
    });
    const double reference = median(5, [&] { host.runReference(); });
    const long referenceFound = host.referencePictures();

    std::printf("tree: %d folders, %d files\n", folders, folders * filesPerFolder);
    std::printf("%-28s %10s %10s\n", "walk (median of 5)", "seconds", "pictures");
    std::printf("%-28s %10.3f %10lld\n", "scanPictureTree", ours, static_cast<long long>(found));
    std::printf("%-28s %10.3f %10ld\n", host.referenceName, reference, referenceFound);
    std::printf("ratio (ours / %s): %.2f\n", host.referenceName, ours / reference);
    std::error_code error;
    fs::remove_all(work, error);
    return found == referenceFound ? 0 : 1;
}
