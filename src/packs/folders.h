// The fixed working locations of the program.
#pragma once

inline constexpr const char* kMusicFolder = "D:\\jingx\\yy";
