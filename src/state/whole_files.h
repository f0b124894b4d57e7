// Files written so that a program ended at any moment (a power cut, Task Manager) leaves each one
// old or new, never half: made beside their place, stored on the disk, then moved in.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"
#include "platform/files.h"

namespace state {

// Creates the file or cuts it to zero, writes the bytes and returns once they are on the disk.
bool writeToDisk(platform::Files& files, const text::Text& path, const text::Bytes& bytes);

// How often, and how far apart, a busy place is tried: six tries over half a second, which the
// thumbnailer and the indexer give way within.
inline constexpr int kMoveTries = 6;
inline constexpr std::uint32_t kMovePause = 100;
// A virus scanner looks at every file just written, and a pack is many at once: five seconds.
inline constexpr int kUnpackedMoveTries = 50;

// Explorer's thumbnailer, the search indexer or a virus scanner may be reading what is replaced,
// or what was just written, at that moment; they let go within moments. True once it is moved.
// Nothing is waited for when the first try finds the place free.
bool moveWhenFree(platform::Clock& clock, const std::function<platform::MoveResult()>& move,
                  int tries = kMoveTries);

}  // namespace state
