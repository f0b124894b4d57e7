#pragma once

#include <cstdint>
#include <span>

#include "app/app.h"

// Unpacks an archive carried by the program into the target folder. The bytes go through a
// uniquely named file in the user's temporary folder, so nothing is written into, or deleted
// from, the current directory. Failures are silent: what could be written stays.
void unpackPack(App& app, std::span<const std::uint8_t> archive, const Text& targetFolder);
