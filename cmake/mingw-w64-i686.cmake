# Cross build for 32-bit Windows with Debian's MinGW-w64, for jingx and for the libraries that
# scripts/deps builds: one toolchain for both, so they link together.
set(triple i686-w64-mingw32)
# libjpeg-turbo picks its 32-bit SIMD code from this; x86 is what Windows itself reports.
set(CMAKE_SYSTEM_PROCESSOR X86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
