// Writes the benchmarks' camera-like photo to a file, for the benchmarks that run under Wine.
// Usage: make_photo <path> <width> <height>
#include <cstdio>
#include <cstdlib>

#include "photo.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: make_photo <path> <width> <height>\n", stderr);
        return 2;
    }
    writePhoto(argv[1], std::atoi(argv[2]), std::atoi(argv[3]));
    return 0;
}
