// libFuzzer entry point; the work is in fuzz_targets.cpp.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::pictureDecoder({data, size});
    return 0;
}
