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

# A library the program imports is loaded before any of its code runs, so it must be one that
# Windows takes from the system folder whatever lies beside the program: a known DLL of every
# Windows from 7 on (the KnownDLLs of the registry), or comctl32, whose version 6 the program's
# manifest asks for and which the loader therefore takes from the side-by-side store. Any other
# library is loaded from the system folder while the program runs (win32_system_libraries.h).
set(known advapi32.dll comdlg32.dll gdi32.dll imagehlp.dll imm32.dll kernel32.dll msvcrt.dll
  normaliz.dll nsi.dll ole32.dll oleaut32.dll psapi.dll rpcrt4.dll sechost.dll setupapi.dll
  shell32.dll shlwapi.dll user32.dll wldap32.dll ws2_32.dll)
set(side_by_side comctl32.dll)
pe_imported_libraries("${headers}" libraries)
foreach(library IN LISTS libraries)
  if(NOT library IN_LIST known AND NOT library IN_LIST side_by_side)
    message(FATAL_ERROR "${EXE} imports ${library}, which Windows may load from beside the program")
  endif()
  message(STATUS "imports ${library}")
endforeach()
if("comctl32.dll" IN_LIST libraries)
  file(STRINGS ${EXE} asked REGEX "Microsoft\\.Windows\\.Common-Controls" LIMIT_COUNT 1)
  if(NOT asked)
    message(FATAL_ERROR "${EXE} imports comctl32.dll but has no manifest that asks for its version 6")
  endif()
endif()
