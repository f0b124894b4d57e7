#include "codecs/file_key.h"

#include <functional>
#include <string_view>

namespace codecs {

FileKey keyOf(std::span<const std::uint8_t> file)
{
    // Hashing costs a small part of what decoding the same file does.
    const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
    return FileKey{file.size(), std::hash<std::string_view>{}(bytes)};
}

}  // namespace codecs
