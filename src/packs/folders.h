// Where the program keeps its files: decided once at start-up, from what the machine offers.
#pragma once

#include "platform/system.h"
#include "state/folders.h"

namespace packs {

state::Folders resolveFolders(platform::System& system);

}  // namespace packs
