// The music button 按钮8: a left click starts random pieces of the built-in pack or stops all
// music; a right press plays random pieces of files the user picks. The fast tick calls both
// again whenever a piece has ended, which carries the music on.
#pragma once

#include <cstdint>

#include "state/app_state.h"

namespace music {

void musicLeftClick(state::App& app);
void musicRightClick(state::App& app);

// What leaves no music behind, at the user's stop and at the program's end alike: the piece that
// plays stopped and its device closed, and the unpacked music pack removed, whichever music
// played, unless the program of another user signed in on the same PC plays from it still. The
// caller has just asked the player whether a piece plays; a silent one is sent nothing.
void silenceMusic(state::App& app, bool piecePlays);

// Draws a position of musicList, which must not be empty, and records the draw in pickHistory.
// A draw equal to the calling operation's previous one steps on to the next position, from the
// last to the first, so no piece follows itself by chance unless it is the only one.
std::int64_t pickTrack(state::App& app, std::int32_t& previousDraw);

}  // namespace music
