// packmaker <output-folder>
//
// Writes PicturePack.zip and MusicPack.zip, the two content packs the program carries. Both are
// made from code alone (pictures drawn, tunes arranged from note tables) and come out byte for
// byte the same on every run, so the committed copies in res/packs can be checked against a
// fresh run and any change to them is a deliberate one.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jpeg_writer.h"
#include "midi.h"
#include "scenes.h"
#include "tunes.h"
#include "zip_writer.h"

namespace {

using namespace packmaker;

struct Picture {
    const char* name;
    Canvas (*draw)(int width, int height);
    int width;
    int height;
    double grain;
};

// Desktop-sized pictures carry a fine grain, which also keeps their smooth skies from banding
// once the JPEG quantiser has had its way; the thumbnails are too small to need it.
const Picture kPictures[] = {
    {"tp/1.jpg", dawnMountains, 2560, 1440, 2.5},
    {"tp/2.jpg", sunsetLake, 2560, 1440, 2.5},
    {"tp/3.jpg", starryHills, 2560, 1440, 2.5},
    {"tp/4.jpg", softBokeh, 2560, 1440, 2.5},
    {"tp/5.jpg", springMeadow, 160, 100, 0},
    {"tp/6.jpg", moonlitSea, 160, 100, 0},
};

constexpr int kJpegQuality = 85;
// The music pack is played by whatever plays the next piece; a piece much shorter would feel
// like a jingle and one much longer would hold the user too long before the next pick.
constexpr double kShortestSeconds = 30;
constexpr double kLongestSeconds = 120;

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::vector<std::uint8_t> picturePack()
{
    ZipWriter zip;
    zip.addFolder("tp/");
    for (const Picture& picture : kPictures) {
        const Canvas canvas = picture.draw(picture.width, picture.height);
        const auto jpeg = encodeJpeg(canvas.toRgb8(1, picture.grain), picture.width, picture.height, kJpegQuality);
        std::printf("  %-10s %5d x %-5d %8zu bytes\n", picture.name, picture.width, picture.height, jpeg.size());
        zip.addFile(picture.name, jpeg);
    }
    return zip.finish();
}

std::vector<std::uint8_t> musicPack()
{
    ZipWriter zip;
    zip.addFolder("yy/");
    for (const Tune& tune : musicPackTunes()) {
        const MidiFile midi = makeMidi(tune);
        if (midi.seconds < kShortestSeconds || midi.seconds > kLongestSeconds) {
            throw std::runtime_error(tune.file + " plays " + std::to_string(midi.seconds) + " s");
        }
        std::string instruments;
        for (const std::string& name : midi.instruments) {
            instruments += (instruments.empty() ? "" : ", ") + name;
        }
        std::printf("  %-15s %-30s %5.1f s %6zu bytes  %s\n",
                    tune.file.c_str(),
                    tune.title.c_str(),
                    midi.seconds,
                    midi.bytes.size(),
                    instruments.c_str());
        zip.addFile("yy/" + tune.file, midi.bytes);
    }
    return zip.finish();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: packmaker <output-folder>\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        std::printf("MusicPack.zip\n");
        const auto music = musicPack();
        writeFile(folder / "MusicPack.zip", music);
        std::printf("  %zu bytes\nPicturePack.zip\n", music.size());
        const auto pictures = picturePack();
        writeFile(folder / "PicturePack.zip", pictures);
        std::printf("  %zu bytes\n", pictures.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "packmaker: %s\n", e.what());
        return 1;
    }
    return 0;
}
