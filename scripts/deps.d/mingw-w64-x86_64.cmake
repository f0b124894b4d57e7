# Cross toolchain for the Windows dependency builds of scripts/deps.
# The posix thread model compilers are the ones the program is built with; a
# C++ library built by the win32 flavour brings a different libstdc++ build
# into the same link, so everything here uses the posix ones.
set(CMAKE_SYSTEM_NAME Windows)
# libjpeg-turbo picks its SIMD code from this; AMD64 is what Windows itself reports.
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-ar CACHE FILEPATH "")
set(CMAKE_RANLIB x86_64-w64-mingw32-ranlib CACHE FILEPATH "")

# Headers and libraries must come from the MinGW sysroot (plus whatever the
# caller appends, the deps prefix), never from the Linux host; build tools such
# as nasm still run on the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
