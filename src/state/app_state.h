// The one record of program state and the facilities the handlers reach the outside through.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/media.h"
#include "platform/program_claim.h"
#include "platform/system.h"
#include "platform/window_runtime.h"
#include "previews/previews.h"
#include "previews/shared_bytes.h"
#include "state/folders.h"
#include "state/random_draw.h"
#include "text/text.h"
#include "text/text_list.h"

namespace music {
class MediaPlayer;
}

namespace state {

using previews::SharedBytes;
using text::OneBasedList;
using text::Text;
using text::TextList;

// The player is the music's own object; the state only holds it, so the state needs no more of it
// than its name and the way to delete it, which lives beside the player.
struct PlayerDeleter {
    void operator()(music::MediaPlayer* player) const;
};
using PlayerHandle = std::unique_ptr<music::MediaPlayer, PlayerDeleter>;

// What musicMode holds.
inline constexpr std::int32_t kNoMusic = 0;
inline constexpr std::int32_t kPackMusic = 1;    // random pieces of the built-in pack
inline constexpr std::int32_t kChosenMusic = 2;  // random pieces of the files the user chose

struct AppState {
    PlayerHandle player;  // made by initState, gone after releaseState
    std::int32_t musicMode = kNoMusic;
    TextList musicList;
    std::int32_t userPickCount = 0;
    OneBasedList<std::int32_t> pickHistory;
    Text manualIndexText;
    TextList pictureList;
    SharedBytes currentPictureBytes;
    Text currentPicturePath;
    std::int32_t packPickCount = 0;
    Text sourceFolder;
    SharedBytes selectedPictureBytes;
    SharedBytes nextPictureBytes;
    Text selectedPicturePath;
    Text nextPicturePath;
    std::int32_t slideOffset = 0;
    std::int32_t rotationCounter = 0;
    // Each music operation steps past a repeat of its own previous draw.
    std::int32_t lastPackDraw = 0;
    std::int32_t lastUserDraw = 0;
    // Pieces that failed to open since the last piece that opened; when they are the whole list,
    // the music ends.
    std::set<Text> unopenedPieces;
    RandomDraw random;
    // Held while the pack music plays from the music folder, for the programs of other users on
    // the same PC, which use the same folder.
    std::unique_ptr<platform::HeldFile> musicFolderInUse;
};

struct App {
    AppState state;
    platform::WindowRuntime& ui;
    platform::Files& files;
    platform::System& system;
    platform::Desktop& desktop;
    platform::Media& media;
    platform::Clock& clock;
    platform::ProgramClaim& claim;  // held from start-up until the main window goes
    Folders folders;                // fixed for the run
    // Every picture file shown is read here, through `files`, and shown in its box from here.
    std::unique_ptr<previews::Previews> previews;
};

// How the previews' helper works, and whom it tells that a preview is made.
struct PreviewsSetting {
    previews::Pace pace = previews::Pace::OwnThread;
    previews::PreviewPreparer::MadeSignal made;
    platform::HelperPriority* priority = nullptr;
};

// An App over these facilities; its state is made by initState.
inline App makeApp(platform::WindowRuntime& ui, platform::Files& files, platform::System& system,
                   platform::Desktop& desktop, platform::Media& media, platform::Clock& clock,
                   platform::ProgramClaim& claim, Folders folders, PreviewsSetting previews)
{
    return App{.state = {},
               .ui = ui,
               .files = files,
               .system = system,
               .desktop = desktop,
               .media = media,
               .clock = clock,
               .claim = claim,
               .folders = std::move(folders),
               .previews = std::make_unique<previews::Previews>(
                   ui, files, std::move(previews.made), previews.pace, previews.priority)};
}

// Every event handler has this shape; the wiring table connects them to events.
using Operation = void (*)(App&);

}  // namespace state
