// Where the program keeps its files: decided once at start-up, from what the machine offers.
#pragma once

#include "platform/files.h"
#include "platform/system.h"
#include "state/folders.h"

namespace packs {

// The base folder is "D:\jingx" when D: is a fixed disk on which that folder is there or can be
// made; otherwise "jingx" in the user's local application data.
state::Folders resolveFolders(platform::System& system, platform::Files& files);

}  // namespace packs
