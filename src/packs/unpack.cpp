#include "packs/unpack.h"

#include "packs/archive.h"
#include "state/whole_files.h"

namespace packs {

using text::Text;

namespace {

// One program runs per session, and it unpacks one pack at a time: a name per session is enough.
Text unpackFolderOf(state::App& app)
{
    return app.folders.base + "\\~unpack-" + text::intToText(app.system.sessionId());
}

// Empty when the system names no temporary folder.
Text archiveFileOf(state::App& app)
{
    const Text folder = app.system.tempFolder();
    if (folder.empty()) return {};
    return folder + "\\jingx-unpack-" + text::intToText(app.system.sessionId()) + ".zip";
}

}  // namespace

void unpackPack(state::App& app, std::span<const std::uint8_t> archive, const text::Text& packFolder)
{
    platform::Files& files = app.files;
    const Text archiveFile = archiveFileOf(app);
    if (archiveFile.empty()) return;
    const Text unpackFolder = unpackFolderOf(app);
    // What an earlier unpack left would mix with this one.
    files.deleteTree(unpackFolder);
    const bool whole = files.writeFile(archiveFile, text::Bytes(archive.begin(), archive.end())) &&
                       extractArchive(files, archiveFile, unpackFolder) == 1;
    files.deleteFile(archiveFile);
    if (whole) {
        const Text unpacked = unpackFolder + "\\" + text::fileNameOf(packFolder);
        state::moveWhenFree(app.clock, [&] { return files.moveFolder(unpacked, packFolder); });
    }
    // The emptied folder, or all of a failed or refused unpack.
    files.deleteTree(unpackFolder);
}

void removeUnpackLeftovers(state::App& app)
{
    if (const Text archiveFile = archiveFileOf(app); !archiveFile.empty()) app.files.deleteFile(archiveFile);
    app.files.deleteTree(unpackFolderOf(app));
}

}  // namespace packs
