// How long the picture scan takes over a large tree, beside find(1) walking the same tree for the
// same three patterns, in one run. Usage: bench_scan [folders] [files-per-folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_desktop.h"
#include "fakes/fake_media.h"
#include "fakes/fake_window_runtime.h"
#include "pictures/scan.h"
#include "platform/posix/posix_files.h"

namespace fs = std::filesystem;

namespace {

class NoSystem final : public platform::System {
public:
    Text windowsFolder() override { return "C:\\WINDOWS"; }
    bool isFixedDrive(char) override { return true; }
    Text localAppDataFolder() override { return {}; }
    Text newTempFile() override { return {}; }
};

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

}  // namespace

int main(int argc, char** argv)
{
    const int folders = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int filesPerFolder = argc > 2 ? std::atoi(argv[2]) : 20;
    const fs::path drives = fs::temp_directory_path() / ("jingx-scan-bench-" + std::to_string(getpid()));
    const fs::path tree = drives / "D" / "tree";
    makeTree(tree, folders, filesPerFolder);

    posix::PosixFiles files(drives);
    NoSystem system;
    FakeWindowRuntime ui;  // the scan touches no window, desktop, media or clock
    FakeDesktop desktop;
    FakeMedia media;
    FakeClock clock;
    App app{.state = {},
            .ui = ui,
            .files = files,
            .system = system,
            .desktop = desktop,
            .media = media,
            .clock = clock,
            .folders = {}};
    std::int64_t found = 0;
    const double ours = median(5, [&] {
        app.state.sourceFolder = "D:\\tree";
        loadPictureSource(app);
        found = app.state.pictureList.count();
    });

    const std::string find = "for p in '*.jpg' '*.gif' '*.bmp'; do find '" + tree.string() +
                             "' -type f -iname \"$p\"; done | wc -l > '" + (drives / "count").string() + "'";
    const double reference = median(5, [&] { std::system(find.c_str()); });
    std::ifstream countFile(drives / "count");
    long findCount = 0;
    countFile >> findCount;

    std::printf("tree: %d folders, %d files\n", folders, folders * filesPerFolder);
    std::printf("%-28s %10s %10s\n", "walk (median of 5)", "seconds", "pictures");
    std::printf("%-28s %10.3f %10lld\n", "loadPictureSource", ours, static_cast<long long>(found));
    std::printf("%-28s %10.3f %10ld\n", "find, three patterns", reference, findCount);
    std::printf("ratio (ours / find): %.2f\n", ours / reference);
    fs::remove_all(drives);
    return found == findCount ? 0 : 1;
}
