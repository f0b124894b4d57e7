// A camera-like photo for the benchmarks, made with libjpeg.
#pragma once

#include <string>

// Writes a JPEG of that size at quality 90, baseline or progressive.
void writePhoto(const std::string& path, int width, int height, bool progressive = false);
