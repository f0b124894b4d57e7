# Cross build for 64-bit Windows with Debian's MinGW-w64, for jingx and for the libraries that
# scripts/deps builds: one toolchain for both, so they link together.
set(triple x86_64-w64-mingw32)
# libjpeg-turbo picks its SIMD code from this; AMD64 is what Windows itself reports.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
