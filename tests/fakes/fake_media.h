// A media interface that records every command and answers like a small model of the real one:
// opened aliases, each with its mode. Tests say which device types open which files, give paths
// their short forms, and end pieces.
#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "platform/media.h"

class FakeMedia final : public platform::Media {
public:
    static constexpr std::uint32_t kFailure = 263;  // "the device name is not known"

    std::vector<text::Text> commands;  // every command sent, in order
    // Whether a device type opens the quoted element of an open command.
    std::function<bool(const text::Text& element, const text::Text& type)> opens =
        [](const text::Text&, const text::Text& type) { return type == "sequencer"; };
    std::map<text::Text, text::Text> shortPaths;  // long path -> short form; others have none
    std::map<text::Text, text::Text> modes;  // alias -> mode, for every open device

    // Every piece that plays comes to its end.
    void endPieces()
    {
        for (auto& [alias, mode] : modes) {
            if (mode == "playing") mode = "stopped";
        }
    }
    bool anyPlaying() const
    {
        for (const auto& [alias, mode] : modes) {
            if (mode == "playing") return true;
        }
        return false;
    }
    std::vector<text::Text> commandsStartingWith(const text::Text& verb) const
    {
        std::vector<text::Text> found;
        for (const text::Text& command : commands) {
            if (command.rfind(verb, 0) == 0) found.push_back(command);
        }
        return found;
    }

    std::uint32_t sendCommand(const text::Text& command) override
    {
        commands.push_back(command);
        return answer(command, nullptr);
    }
    text::Text queryCommand(const text::Text& command) override
    {
        commands.push_back(command);
        text::Text reply(255, ' ');
        answer(command, &reply);
        return reply;
    }
    text::Text shortPathName(const text::Text& path) override
    {
        const auto found = shortPaths.find(path);
        return found == shortPaths.end() ? text::Text() : found->second;
    }

private:
    std::uint32_t answer(const text::Text& command, text::Text* reply)
    {
        std::istringstream words(command);
        text::Text verb;
        words >> verb;
        if (verb == "open") return open(command);
        text::Text alias;
        words >> alias;
        const auto device = modes.find(alias);
        if (device == modes.end()) return kFailure;
        if (verb == "play") device->second = "playing";
        if (verb == "stop") device->second = "stopped";
        if (verb == "close") modes.erase(device);
        if (verb == "status" && reply) *reply = device->second;
        return 0;
    }

    // open "<element>" type <type> Alias <alias> parent <handle> style child
    std::uint32_t open(const text::Text& command)
    {
        const std::size_t first = command.find('"');
        const std::size_t last = command.find('"', first + 1);
        if (first == text::Text::npos || last == text::Text::npos) return kFailure;
        std::istringstream words(command.substr(last + 1));
        text::Text typeWord, type, aliasWord, alias;
        words >> typeWord >> type >> aliasWord >> alias;
        if (!opens(command.substr(first + 1, last - first - 1), type) || modes.count(alias)) return kFailure;
        modes[alias] = "stopped";
        return 0;
    }
};
