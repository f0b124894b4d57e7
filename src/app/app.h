// The one record of program state and the facilities the handlers reach the outside through.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "music/media_player.h"
#include "music/random_draw.h"
#include "packs/folders.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/media.h"
#include "platform/system.h"
#include "platform/window_runtime.h"
#include "text/text.h"
#include "text/text_list.h"

struct AppState {
    std::unique_ptr<MediaPlayer> player;  // made by initState, gone after releaseState
    std::int32_t musicMode = 0;           // 0 no music, 1 the built-in pack, 2 the user's own pieces
    TextList musicList;
    std::int32_t userPickCount = 0;
    OneBasedList<std::int32_t> pickHistory;
    Text manualIndexText;
    TextList pictureList;
    Bytes currentPictureBytes;
    Text currentPicturePath;
    std::int32_t packPickCount = 0;
    Text sourceFolder;
    Bytes selectedPictureBytes;
    Bytes nextPictureBytes;
    Text selectedPicturePath;
    Text nextPicturePath;
    std::int32_t slideOffset = 0;
    std::int32_t rotationCounter = 0;
    // Each music operation steps past a repeat of its own previous draw.
    std::int32_t lastPackDraw = 0;
    std::int32_t lastUserDraw = 0;
    RandomDraw random;
};

struct App {
    AppState state;
    platform::WindowRuntime& ui;
    platform::Files& files;
    platform::System& system;
    platform::Desktop& desktop;
    platform::Media& media;
    platform::Clock& clock;
    Folders folders;  // fixed for the run
};

// An App over these facilities; its state is made by initState.
inline App makeApp(platform::WindowRuntime& ui, platform::Files& files, platform::System& system,
                   platform::Desktop& desktop, platform::Media& media, platform::Clock& clock, Folders folders)
{
    return App{.state = {},
               .ui = ui,
               .files = files,
               .system = system,
               .desktop = desktop,
               .media = media,
               .clock = clock,
               .folders = std::move(folders)};
}

// Every event handler has this shape; the wiring table connects them to events.
using Operation = void (*)(App&);
