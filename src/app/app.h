// The one record of program state and the facilities the handlers reach the outside through.
#pragma once

#include <cstdint>

#include "packs/folders.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/window_runtime.h"
#include "text/text.h"
#include "text/text_list.h"

struct AppState {
    std::int32_t musicMode = 0;  // 0 no music, 1 the built-in pack, 2 the user's own pieces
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
};

struct App {
    AppState state;
    platform::WindowRuntime& ui;
    platform::Files& files;
    platform::System& system;
    platform::Desktop& desktop;
    Folders folders;  // fixed for the run
};

// Every event handler has this shape; the wiring table connects them to events.
using Operation = void (*)(App&);
