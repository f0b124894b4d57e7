// The archives are linked in as read-only data straight from res/packs (tools/packmaker makes
// them), so the program and the native tests hold the very bytes that are committed. A resource
// would serve the Windows program only; the assembler's .incbin serves both object formats.
#include "packs/embedded_packs.h"

// The sizes are 64-bit on every target, so one definition serves 32-bit builds too.
// PE/COFF names its read-only data section differently and knows no section stack, so the block
// below switches back to .text, where the compiler has just left the assembler; the labels are
// local to this file, and the declarations name them exactly, so no symbol-prefix rule applies.
#if defined(_WIN32)
#define JINGX_READ_ONLY ".section .rdata,\"dr\"\n"
#else
#define JINGX_READ_ONLY ".section .rodata\n"
#endif

// clang-format off
#define JINGX_EMBED(label, path)              \
    ".balign 16\n" label "_begin:\n"          \
    ".incbin \"" path "\"\n" label "_end:\n"  \
    ".balign 8\n" label "_size:\n"            \
    ".quad " label "_end - " label "_begin\n"

__asm__(JINGX_READ_ONLY
        JINGX_EMBED("jingx_picture_pack", JINGX_PICTURE_PACK)
        JINGX_EMBED("jingx_music_pack", JINGX_MUSIC_PACK)
        ".text\n");
// clang-format on

extern "C" const std::uint8_t picturePackBegin[] __asm__("jingx_picture_pack_begin");
extern "C" const std::uint64_t picturePackSize __asm__("jingx_picture_pack_size");
extern "C" const std::uint8_t musicPackBegin[] __asm__("jingx_music_pack_begin");
extern "C" const std::uint64_t musicPackSize __asm__("jingx_music_pack_size");

namespace packs {

std::span<const std::uint8_t> picturePackBytes()
{
    return {picturePackBegin, static_cast<std::size_t>(picturePackSize)};
}

std::span<const std::uint8_t> musicPackBytes()
{
    return {musicPackBegin, static_cast<std::size_t>(musicPackSize)};
}

}  // namespace packs
