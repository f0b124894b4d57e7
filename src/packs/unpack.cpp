#include "packs/unpack.h"

#include "packs/archive.h"

void unpackPack(App& app, std::span<const std::uint8_t> archive, const Text& targetFolder)
{
    const Text archiveFile = app.system.newTempFile();
    if (archiveFile.empty()) return;
    app.files.writeFile(archiveFile, Bytes(archive.begin(), archive.end()));
    extractArchive(app.files, archiveFile, targetFolder);
    app.files.deleteFile(archiveFile);
}
