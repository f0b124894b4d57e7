// A silent wave file of a given length: a piece whose end a test can wait for.
#pragma once

#include <cstdint>
#include <vector>

// 8-bit mono at 8000 samples a second, each sample at the silent middle value.
inline std::vector<std::uint8_t> silentWave(std::uint32_t milliseconds)
{
    const std::uint32_t samples = milliseconds * 8;
    std::vector<std::uint8_t> file;
    auto tag = [&](const char* four) { file.insert(file.end(), four, four + 4); };
    auto number = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    tag("RIFF");
    number(36 + samples, 4);
    tag("WAVE");
    tag("fmt ");
    number(16, 4);
    number(1, 2);     // PCM
    number(1, 2);     // one channel
    number(8000, 4);  // samples a second
    number(8000, 4);  // bytes a second
    number(1, 2);     // bytes a sample
    number(8, 2);     // bits a sample
    tag("data");
    number(samples, 4);
    file.insert(file.end(), samples, 128);
    return file;
}
