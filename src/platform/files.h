// Whole-file operations on the program's paths (GBK text, backslash separated, "D:\..." style).
// Failures are reported as results, never shown.
#pragma once

#include "text/text.h"

namespace platform {

class Files {
public:
    virtual ~Files() = default;

    virtual bool exists(const Text& path) = 0;  // a file or a folder
    virtual Bytes readFile(const Text& path) = 0;  // empty on any failure
    virtual bool writeFile(const Text& path, const Bytes& bytes) = 0;  // creates or cuts to zero first
    virtual bool deleteFile(const Text& path) = 0;
    // Removes what it can; a file in use stays with the folders above it.
    virtual bool deleteTree(const Text& path) = 0;
};

}  // namespace platform
