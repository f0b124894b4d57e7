// A camera-like photo for the benchmarks, made with libjpeg.
#pragma once

#include <string>

// Writes a baseline JPEG of that size at quality 90.
void writePhoto(const std::string& path, int width, int height);
