// The archives linked into the program, read back with the same ZIP reader the program uses:
// the entries unpacking relies on, in their order, and files that are what their names say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <minizip/unzip.h>

#include "packs/embedded_packs.h"

namespace {

struct Entry {
    std::string name;
    unz_file_info info;
    std::vector<std::uint8_t> data;
};

// minizip reads through a table of file functions; these serve it the bytes in memory.
struct Stream {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

voidpf openStream(voidpf opaque, const char*, int) { return opaque; }

uLong readStream(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto& s = *static_cast<Stream*>(stream);
    const std::size_t n = std::min<std::size_t>(size, s.bytes.size() - s.at);
    std::memcpy(buffer, s.bytes.data() + s.at, n);
    s.at += n;
    return static_cast<uLong>(n);
}

uLong writeStream(voidpf, voidpf, const void*, uLong) { return 0; }
long tellStream(voidpf, voidpf stream) { return static_cast<long>(static_cast<Stream*>(stream)->at); }

long seekStream(voidpf, voidpf stream, uLong offset, int origin)
{
    auto& s = *static_cast<Stream*>(stream);
    const std::size_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : (origin == ZLIB_FILEFUNC_SEEK_CUR ? s.at : s.bytes.size());
    if (base + offset > s.bytes.size()) {
        return -1;
    }
    s.at = base + offset;
    return 0;
}

int closeStream(voidpf, voidpf) { return 0; }
int errorStream(voidpf, voidpf) { return 0; }

// Every entry with its contents; a damaged entry (bad CRC, short data) fails the test.
std::vector<Entry> entriesOf(std::span<const std::uint8_t> archive, unz_global_info& global)
{
    Stream stream{archive};
    zlib_filefunc_def functions{openStream, readStream, writeStream, tellStream, seekStream,
                                closeStream, errorStream, &stream};
    unzFile zip = unzOpen2("embedded", &functions);
    std::vector<Entry> entries;
    if (!zip) {
        ADD_FAILURE() << "not readable as a ZIP archive";
        return entries;
    }
    EXPECT_EQ(unzGetGlobalInfo(zip, &global), UNZ_OK);
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        Entry e;
        char name[256];
        EXPECT_EQ(unzGetCurrentFileInfo(zip, &e.info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
        e.name = name;
        e.data.resize(e.info.uncompressed_size);
        EXPECT_EQ(unzOpenCurrentFile(zip), UNZ_OK) << e.name;
        EXPECT_EQ(unzReadCurrentFile(zip, e.data.data(), static_cast<unsigned>(e.data.size())),
                  static_cast<int>(e.data.size())) << e.name;
        EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << e.name << ": CRC or length mismatch";
        entries.push_back(std::move(e));
    }
    unzClose(zip);
    return entries;
}

std::vector<Entry> entriesOf(std::span<const std::uint8_t> archive)
{
    unz_global_info global{};
    return entriesOf(archive, global);
}

std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = value << 8 | b.at(at + i);
    }
    return value;
}

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Width and height from the first start-of-frame marker, walking the marker segments.
Size jpegSize(const std::vector<std::uint8_t>& jpeg)
{
    for (std::size_t at = 2; at + 9 < jpeg.size() && jpeg[at] == 0xFF;) {
        const std::uint8_t marker = jpeg[at + 1];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            return {bigEndian(jpeg, at + 7, 2), bigEndian(jpeg, at + 5, 2)};
        }
        at += 2 + bigEndian(jpeg, at + 2, 2);
    }
    return {};
}

struct MidiFacts {
    double seconds = 0;
    int tempoChanges = 0;
    int programChanges = 0;
    bool wellFormed = false;
};

// Walks every chunk and event of a Standard MIDI File; the playing time is the last
// end-of-track, its ticks turned into seconds through every tempo change on the way.
MidiFacts readMidi(const std::vector<std::uint8_t>& smf)
{
    MidiFacts facts;
    if (smf.size() < 14 || std::memcmp(smf.data(), "MThd", 4) != 0 || bigEndian(smf, 4, 4) != 6 ||
        bigEndian(smf, 8, 2) > 1 || (bigEndian(smf, 12, 2) & 0x8000)) {
        return facts;
    }
    const std::uint32_t tracks = bigEndian(smf, 10, 2);
    const double division = bigEndian(smf, 12, 2);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos;  // tick, microseconds per quarter
    std::uint32_t end = 0;
    std::size_t at = 14;
    auto number = [&] {
        std::uint32_t value = 0;
        std::uint8_t b;
        do {
            b = smf.at(at++);
            value = value << 7 | (b & 0x7F);
        } while (b & 0x80);
        return value;
    };
    for (std::uint32_t t = 0; t < tracks; ++t) {
        if (at + 8 > smf.size() || std::memcmp(smf.data() + at, "MTrk", 4) != 0) {
            return facts;
        }
        const std::size_t chunkEnd = at + 8 + bigEndian(smf, at + 4, 4);
        at += 8;
        std::uint32_t tick = 0;
        std::uint8_t status = 0;
        for (bool ended = false; !ended;) {
            if (at >= chunkEnd) {
                return facts;
            }
            tick += number();
            if (smf.at(at) & 0x80) {
                status = smf[at++];
            }
            if (status == 0xFF) {
                const std::uint8_t type = smf.at(at++);
                const std::uint32_t length = number();
                if (type == 0x51) {
                    tempos.emplace_back(tick, bigEndian(smf, at, 3));
                }
                ended = type == 0x2F;
                at += length;
            } else if (status == 0xF0 || status == 0xF7) {
                at += number();
            } else {
                facts.programChanges += (status & 0xF0) == 0xC0;
                at += (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            }
        }
        if (at != chunkEnd) {
            return facts;
        }
        end = std::max(end, tick);
    }
    std::stable_sort(tempos.begin(), tempos.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::uint32_t from = 0;
    double micros = 500000;
    for (const auto& [tick, value] : tempos) {
        facts.seconds += (std::min(tick, end) - std::min(from, end)) * micros / division / 1e6;
        from = std::max(from, tick);
        micros = value;
    }
    facts.seconds += (end - std::min(from, end)) * micros / division / 1e6;
    facts.tempoChanges = static_cast<int>(tempos.size());
    facts.wellFormed = at == smf.size();
    return facts;
}

struct PackCase {
    const char* pack;
    std::span<const std::uint8_t> (*bytes)();
    const char* folder;
    std::vector<std::string> files;
};

const PackCase kPacks[] = {
    {"PicturePack", picturePackBytes, "tp/",
     {"tp/1.jpg", "tp/2.jpg", "tp/3.jpg", "tp/4.jpg", "tp/5.jpg", "tp/6.jpg"}},
    // Archive order sorts the names as text; the letter case of the extensions varies on purpose.
    {"MusicPack", musicPackBytes, "yy/",
     {"yy/MUSIC1.MID", "yy/MUSIC10.mid", "yy/MUSIC11.mid", "yy/MUSIC12.mid", "yy/MUSIC13.MID",
      "yy/MUSIC14.mid", "yy/MUSIC15.MID", "yy/MUSIC2.MID", "yy/MUSIC3.MID", "yy/MUSIC4.MID",
      "yy/MUSIC5.MID", "yy/MUSIC6.MID", "yy/MUSIC7.MID", "yy/MUSIC8.MID", "yy/MUSIC9.MID"}},
};

constexpr std::uint32_t kDosFolderAttribute = 0x10;
constexpr int kHostMsDos = 0;

TEST(EmbeddedPacksTest, ArchivesHoldTheirFolderThenTheirFilesInOrder)
{
    for (const PackCase& pack : kPacks) {
        SCOPED_TRACE(pack.pack);
        const std::span<const std::uint8_t> bytes = pack.bytes();
        // No archive comment: the end record is the last 22 bytes.
        ASSERT_GT(bytes.size(), 22u);
        EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 22, "PK\x05\x06", 4), 0);

        unz_global_info global{};
        const std::vector<Entry> entries = entriesOf(bytes, global);
        EXPECT_EQ(global.size_comment, 0u);
        ASSERT_EQ(entries.size(), pack.files.size() + 1);

        // The folder comes first and says it is one, so an extractor makes it before its files.
        const Entry& folder = entries.front();
        EXPECT_EQ(folder.name, pack.folder);
        EXPECT_EQ(folder.info.compression_method, 0u);
        EXPECT_EQ(folder.info.uncompressed_size, 0u);
        EXPECT_EQ(static_cast<int>(folder.info.version >> 8), kHostMsDos);
        EXPECT_NE(folder.info.external_fa & kDosFolderAttribute, 0u);

        for (std::size_t i = 0; i < pack.files.size(); ++i) {
            const Entry& file = entries[i + 1];
            EXPECT_EQ(file.name, pack.files[i]);
            EXPECT_EQ(file.info.compression_method, static_cast<uLong>(Z_DEFLATED)) << file.name;
            EXPECT_EQ(file.info.external_fa & kDosFolderAttribute, 0u) << file.name;
            EXPECT_FALSE(file.data.empty()) << file.name;
        }
    }
}

TEST(EmbeddedPacksTest, FilesAreWhatTheirNamesSay)
{
    struct Picture {
        const char* name;
        Size least;
        Size most;
    };
    // Four wallpapers for the desktop, two thumbnails.
    const Picture pictures[] = {
        {"tp/1.jpg", {1920, 1080}, {4096, 4096}}, {"tp/2.jpg", {1920, 1080}, {4096, 4096}},
        {"tp/3.jpg", {1920, 1080}, {4096, 4096}}, {"tp/4.jpg", {1920, 1080}, {4096, 4096}},
        {"tp/5.jpg", {160, 100}, {160, 100}},     {"tp/6.jpg", {160, 100}, {160, 100}},
    };
    const std::vector<Entry> pictureEntries = entriesOf(picturePackBytes());
    ASSERT_EQ(pictureEntries.size(), std::size(pictures) + 1);
    for (std::size_t i = 0; i < std::size(pictures); ++i) {
        const Picture& expected = pictures[i];
        const Entry& entry = pictureEntries[i + 1];
        SCOPED_TRACE(expected.name);
        ASSERT_GE(entry.data.size(), 2u);
        EXPECT_EQ(entry.data[0], 0xFF);
        EXPECT_EQ(entry.data[1], 0xD8);
        const Size size = jpegSize(entry.data);
        EXPECT_GE(size.width, expected.least.width);
        EXPECT_GE(size.height, expected.least.height);
        EXPECT_LE(size.width, expected.most.width);
        EXPECT_LE(size.height, expected.most.height);
    }

    const std::vector<Entry> musicEntries = entriesOf(musicPackBytes());
    ASSERT_GT(musicEntries.size(), 1u);
    for (std::size_t i = 1; i < musicEntries.size(); ++i) {
        const Entry& entry = musicEntries[i];
        SCOPED_TRACE(entry.name);
        ASSERT_GE(entry.data.size(), 4u);
        EXPECT_EQ(std::memcmp(entry.data.data(), "MThd", 4), 0);
        const MidiFacts midi = readMidi(entry.data);
        EXPECT_TRUE(midi.wellFormed);
        EXPECT_GE(midi.tempoChanges, 1);
        EXPECT_GE(midi.programChanges, 1);
        // Pack music plays one piece after another: each a real piece, none that holds on too long.
        EXPECT_GE(midi.seconds, 30.0);
        EXPECT_LE(midi.seconds, 120.0);
    }
}

}  // namespace
