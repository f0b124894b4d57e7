# The flags the program's file carries for the Windows loader, and where the loader takes the
# libraries it imports from.
#   cmake -DOBJDUMP=<objdump> -DEXE=<jingx.exe> -P check-exe-flags.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/pe-headers.cmake)
pe_headers(${OBJDUMP} ${EXE} headers)

# Each protection and awareness of terminal services; a 64-bit program gets its addresses spread
# over all of its space, a 32-bit one says it can take addresses above 2 GB.
set(flags TERMINAL_SERVICE_AWARE DYNAMIC_BASE NX_COMPAT)
if(headers MATCHES "\nMagic[\t ]+020b")
  list(APPEND flags HIGH_ENTROPY_VA)
else()
  list(APPEND flags "large address aware")
endif()
foreach(flag IN LISTS flags)
  if(NOT headers MATCHES "\n[\t ]+${flag}\n")
    message(FATAL_ERROR "${EXE} lacks ${flag}")
  endif()
  message(STATUS "${flag}")
endforeach()

# A library the program imports is loaded, with what it loads in turn, before any of the program's
# code runs: before the program can say where libraries come from. So it may import only the core
# libraries that every Windows from 7 on maps from its own folder (known DLLs that need nothing
# outside that set); every other library, the common controls and the dialogs too, is loaded from
# the system folder while the program runs (win32_system_libraries.h).
set(core advapi32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll)
pe_imported_libraries("${headers}" libraries)
foreach(library IN LISTS libraries)
  if(NOT library IN_LIST core)
    message(FATAL_ERROR "${EXE} imports ${library}, which it must load from the system folder while it runs")
  endif()
  message(STATUS "imports ${library}")
endforeach()
