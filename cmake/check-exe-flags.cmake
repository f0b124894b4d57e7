# The flags the program's file carries for the Windows loader: each protection, and awareness of
# terminal services.
#   cmake -DOBJDUMP=<objdump> -DEXE=<jingx.exe> -P check-exe-flags.cmake
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump could not read ${EXE}")
endif()
foreach(flag TERMINAL_SERVICE_AWARE DYNAMIC_BASE NX_COMPAT HIGH_ENTROPY_VA)
  if(NOT headers MATCHES "\n[\t ]+${flag}\n")
    message(FATAL_ERROR "${EXE} lacks ${flag}")
  endif()
  message(STATUS "${flag}")
endforeach()
