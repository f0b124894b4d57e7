# Runs packmaker into an empty folder and compares what it writes with the committed archives.
# Arguments: PACKMAKER (the tool), FRESH (a scratch folder), COMMITTED (res/packs).
file(REMOVE_RECURSE "${FRESH}")
file(MAKE_DIRECTORY "${FRESH}")
execute_process(COMMAND "${PACKMAKER}" "${FRESH}" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "packmaker failed (${made})")
endif()
foreach(pack PicturePack.zip MusicPack.zip)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${FRESH}/${pack}" "${COMMITTED}/${pack}"
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${pack} from packmaker differs from ${COMMITTED}/${pack}; "
                        "if the change is meant, run the update_packs target and commit the result")
  endif()
endforeach()
