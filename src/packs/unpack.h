// Unpacking the archives the program carries into its working folders.
#pragma once

#include <cstdint>
#include <span>

#include "platform/files.h"
#include "platform/system.h"
#include "text/text.h"

namespace packs {

// Unpacks an archive carried by the program into the target folder. The bytes go through a
// uniquely named file in the user's temporary folder, so nothing is written into, or deleted
// from, the current directory. Failures are silent: what could be written stays.
void unpackPack(platform::Files& files, platform::System& system, std::span<const std::uint8_t> archive,
                const text::Text& targetFolder);

}  // namespace packs
