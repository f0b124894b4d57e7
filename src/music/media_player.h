// Plays one media file at a time through the string-command media interface. A file is opened
// under a fresh alias on the first device type that takes it; the other commands address that
// alias.
#pragma once

#include <array>
#include <cstdint>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/media.h"
#include "text/text.h"

namespace music {

using text::Text;

struct MediaDeviceType {
    const char* name;
    // Only devices that show pictures take a parent window and a window style; the others refuse
    // an open command that names them.
    bool showsPictures;
};

// The device types open offers a file to, in this order.
inline constexpr std::array<MediaDeviceType, 16> kMediaDeviceTypes = {{
    {"digitalvideo", true},
    {"AviVideo", true},
    {"MPEGVideo", true},
    {"MPEGVideo2", true},
    {"ATIMPEGVIDEO", true},
    {"DvdVideo", true},
    {"sequencer", false},
    {"waveaudio", false},
    {"cdaudio", false},
    {"Animation", true},
    {"Dat", false},
    {"Overlay", true},
    {"Scanner", false},
    {"vcr", false},
    {"videodisc", false},
    {"other", false},
}};

// What statusMode reports while a piece plays; every other text means it does not.
inline constexpr const char* kPlayingMode = "playing";

class MediaPlayer {
public:
    // Aliases are made as fresh names of the user's temporary folder would be.
    MediaPlayer(platform::Media& media, platform::Files& files, platform::Clock& clock, Text temporaryFolder)
        : media_(&media), files_(&files), clock_(&clock), temporaryFolder_(std::move(temporaryFolder))
    {
    }

    // Takes a fresh alias and offers the file to each device type until one opens it; the window
    // is the parent of whatever the device shows. A device opened before stays open under its
    // old alias. False, with no alias kept, when no type opens the file.
    bool open(const Text& path, std::int32_t parentWindow);
    void play();
    void stop();
    void close();
    // The mode word the interface reports for the alias, such as "playing".
    Text statusMode();
    // Whether the mode is exactly "playing", byte for byte: every other word, spaces included,
    // means the piece has ended, was stopped or never opened. With no device open under the alias
    // nothing can play, and the interface is not asked: the fast tick asks 33 times a second,
    // with or without music.
    bool isPlaying() { return aliasOpen_ && statusMode() == kPlayingMode; }

    const Text& alias() const { return alias_; }

private:
    Text freshAlias();

    platform::Media* media_;
    platform::Files* files_;
    platform::Clock* clock_;
    Text temporaryFolder_;
    Text alias_;
    bool aliasOpen_ = false;  // whether a device answers to alias_: from its open to its close
    // Keeps two opens within one millisecond apart. The program has one player, so this is the
    // process's count.
    std::uint32_t numbersTaken_ = 0;
};

}  // namespace music
