// The inputs kept from fuzzing, replayed through the fuzz targets' own checks: every one of them
// found a new path through the readers or the archive extraction once, and must still pass.
#include <gtest/gtest.h>

#if defined(JINGX_FUZZ_CORPUS)

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace {

std::vector<std::uint8_t> contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void replay(const char* corpus, void (*target)(std::span<const std::uint8_t>))
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(JINGX_FUZZ_CORPUS) / corpus)) {
        const auto bytes = contents(entry.path());
        target(bytes);  // aborts, naming nothing, when an outcome breaks its contract
        ++count;
    }
    EXPECT_GT(count, 0) << "no corpus at " << JINGX_FUZZ_CORPUS << "/" << corpus;
}

TEST(FuzzCorpus, PicturesStillDecode)
{
    replay("pictures", fuzz::pictureDecoder);
    replay("pictures", fuzz::pictureRows);
}

TEST(FuzzCorpus, ArchivesStillExtract)
{
    replay("archive", fuzz::archive);
}

}  // namespace

#endif
