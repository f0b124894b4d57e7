# Cross build for 64-bit Windows with Debian's MinGW-w64, for jingx and for the libraries that
# scripts/deps builds: one toolchain for both, so they link together.
# The posix thread model compilers (std::thread); a C++ library built by the win32 flavour would
# bring a different libstdc++ build into the same link.
set(CMAKE_SYSTEM_NAME Windows)
# libjpeg-turbo picks its SIMD code from this; AMD64 is what Windows itself reports.
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-ranlib CACHE FILEPATH "")

# Headers and libraries come from the MinGW sysroot (plus whatever the caller adds, such as the
# deps prefix), never from the Linux host; build tools such as nasm still run on the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
