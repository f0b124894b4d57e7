# Every function the program's file imports, against the list reviewed for Windows 7 SP1: an
# import that is new fails here until someone has made sure Windows 7 has it (or looked it up at
# run time instead) and added it to the list, and one that is gone until it is taken off.
#   cmake -DOBJDUMP=<objdump> -DEXE=<jingx.exe> -DREVIEWED=<list> -P check-exe-imports.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/pe-headers.cmake)
pe_headers(${OBJDUMP} ${EXE} headers)

# One block per library: its name, a column heading, then a line per function with its hint, or
# its ordinal and "<none>" when it is imported by number.
set(imports "")
string(REGEX MATCHALL "\tDLL Name: [^\n]+\n\tvma:[^\n]*\n(\t[0-9a-fA-F]+\t[^\n]*\n)*" blocks "${headers}")
foreach(block IN LISTS blocks)
  string(REGEX MATCH "DLL Name: ([^\n]+)" _ "${block}")
  string(TOLOWER "${CMAKE_MATCH_1}" library)
  string(REGEX MATCHALL "\n\t[0-9a-fA-F]+\t +[0-9]+  [^\n]+" lines "${block}")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\t +([0-9]+)  ([^\n ]+)" _ "${line}")
    if(CMAKE_MATCH_2 STREQUAL "<none>")
      list(APPEND imports "${library}!#${CMAKE_MATCH_1}")
    else()
      list(APPEND imports "${library}!${CMAKE_MATCH_2}")
    endif()
  endforeach()
endforeach()
if(NOT imports)
  message(FATAL_ERROR "found no imports in ${EXE}: has objdump's output changed?")
endif()

file(STRINGS ${REVIEWED} reviewed REGEX "^[^#]")
set(unreviewed ${imports})
list(REMOVE_ITEM unreviewed ${reviewed})
set(gone ${reviewed})
list(REMOVE_ITEM gone ${imports})
list(LENGTH imports count)
message(STATUS "${count} imports")
if(unreviewed OR gone)
  list(SORT unreviewed)
  list(JOIN unreviewed "\n  " unreviewed)
  list(JOIN gone "\n  " gone)
  message(FATAL_ERROR "${EXE} imports what ${REVIEWED} does not list, each to be checked against "
    "Windows 7 SP1 before it is added:\n  ${unreviewed}\nand no longer imports what it lists:\n  ${gone}")
endif()
