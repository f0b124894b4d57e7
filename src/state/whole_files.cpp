#include "state/whole_files.h"

namespace state {

bool writeToDisk(platform::Files& files, const text::Text& path, const text::Bytes& bytes)
{
    const std::unique_ptr<platform::OutputFile> out = files.createFile(path);
    return out && out->writeAt(0, bytes) && out->finish();
}

bool moveWhenFree(platform::Clock& clock, const std::function<platform::MoveResult()>& move, int tries)
{
    for (int tried = 1;; ++tried) {
        const platform::MoveResult result = move();
        if (result != platform::MoveResult::Busy || tried >= tries) return result == platform::MoveResult::Moved;
        clock.pause(kMovePause);
    }
}

}  // namespace state
