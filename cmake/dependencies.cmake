# The picture and archive libraries. The cross builds (Windows, 32-bit Linux) take every one from
# the static prefix that scripts/deps makes; the native build takes Debian's, except libjpeg, whose
# Debian build speaks the older 6.2 API.

# jingx_import(<target> <header> <library file names...>): an imported static or shared library.
function(jingx_import target header)
  string(MAKE_C_IDENTIFIER "${target}" id)
  if(CMAKE_CROSSCOMPILING OR target STREQUAL "deps::jpeg")
    find_path(${id}_INCLUDE ${header} PATHS "${JINGX_DEPS}/include" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    find_library(${id}_LIBRARY NAMES ${ARGN} PATHS "${JINGX_DEPS}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  else()
    find_path(${id}_INCLUDE ${header})
    find_library(${id}_LIBRARY NAMES ${ARGN})
  endif()
  if(NOT ${id}_INCLUDE OR NOT ${id}_LIBRARY)
    message(FATAL_ERROR "${target}: ${header} or library (${ARGN}) not found; run scripts/deps")
  endif()
  add_library(${target} UNKNOWN IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${${id}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${${id}_INCLUDE}")
endfunction()

jingx_import(deps::zlib zlib.h libz.a z)
jingx_import(deps::minizip minizip/unzip.h libminizip.a minizip)
jingx_import(deps::jpeg jpeglib.h libjpeg.a)
jingx_import(deps::png png.h libpng16.a libpng.a png16 png)
jingx_import(deps::gif gif_lib.h libgif.a gif)
# Debian's static libtiff wants every codec it was built with (JBIG, WebP, Zstd, LERC...); its
# shared one brings them along. The cross prefixes have the minimal static one only.
jingx_import(deps::tiff tiffio.h tiff libtiff.a)

set_property(TARGET deps::minizip APPEND PROPERTY INTERFACE_LINK_LIBRARIES deps::zlib)
set_property(TARGET deps::png APPEND PROPERTY INTERFACE_LINK_LIBRARIES deps::zlib)
set_property(TARGET deps::tiff APPEND PROPERTY INTERFACE_LINK_LIBRARIES deps::jpeg deps::zlib)

if(NOT CMAKE_CROSSCOMPILING)
  find_package(benchmark CONFIG)
endif()
