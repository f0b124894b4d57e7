#include "packs/unpack.h"

#include "packs/archive.h"

namespace packs {

void unpackPack(platform::Files& files, platform::System& system, std::span<const std::uint8_t> archive,
                const text::Text& targetFolder)
{
    const text::Text archiveFile = system.newTempFile();
    if (archiveFile.empty()) return;
    files.writeFile(archiveFile, text::Bytes(archive.begin(), archive.end()));
    extractArchive(files, archiveFile, targetFolder);
    files.deleteFile(archiveFile);
}

}  // namespace packs
