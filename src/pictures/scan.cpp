#include "pictures/scan.h"

#include <memory>
#include <vector>

using platform::ListMode;

void loadPictureSource(App& app)
{
    app.state.pictureList.clear();
    for (const char* pattern : {"*.jpg", "*.gif", "*.bmp"}) scanPictureTree(app, app.state.sourceFolder, pattern);
}

void scanPictureTree(App& app, Text& folder, const Text& pattern)
{
    if (folder.empty() || folder.back() != '\\') folder += '\\';

    // Each level keeps its own open listing of sub-folders. The levels live on a heap stack
    // rather than the call stack, so no depth of tree can overflow it.
    struct Level {
        Text folder;
        std::unique_ptr<platform::FolderListing> listing;
        bool listingFolders = false;
    };
    std::vector<Level> levels;
    auto enter = [&](Text path) {
        auto listing = app.files.newListing();
        for (Text name = listing->start(path + pattern, ListMode::Files); !name.empty(); name = listing->next(ListMode::Files)) {
            app.state.pictureList.append(path + name);
        }
        levels.push_back({std::move(path), std::move(listing)});
    };

    enter(folder);
    while (!levels.empty()) {
        Level& level = levels.back();
        const Text name = level.listingFolders ? level.listing->next(ListMode::Folders)
                                               : level.listing->start(level.folder + "*.*", ListMode::Folders);
        level.listingFolders = true;
        if (name.empty()) {
            level.listing->close();
            levels.pop_back();
            continue;
        }
        if (name[0] == '.') continue;
        const Text child = level.folder + name;
        if (app.files.isFolderLink(child)) continue;
        enter(child + "\\");
    }
}
