# Post-link step of an exe (see EmbeddedDebugData.cmake):
#   -DEXE= -DWORK_DIR= -DOPTIONS_FILE= -DTOOLS_BIN= -DOBJCOPY= -DSTRIP=
get_filename_component(exeDir ${EXE} DIRECTORY)
get_filename_component(exeName ${EXE} NAME_WE)
set(debugExe ${exeDir}/${exeName}.debug.exe)
set(elfCopy ${WORK_DIR}/${exeName}.debug.elf)
set(optionsBlock ${WORK_DIR}/${exeName}.options.bin)
file(MAKE_DIRECTORY ${WORK_DIR})

# A failed step leaves no exe behind, so that the next build links it again.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE ${EXE} ${debugExe} ${elfCopy})
    list(JOIN ARGN " " commandText)
    message(FATAL_ERROR "failed (${result}): ${commandText}")
  endif()
endfunction()

file(COPY_FILE ${EXE} ${debugExe})
run(${OBJCOPY} -O elf64-x86-64 ${debugExe} ${elfCopy})
run(${TOOLS_BIN}/options_block ${OPTIONS_FILE} ${optionsBlock})
run(${STRIP} --strip-debug ${EXE})
run(${TOOLS_BIN}/debug_data_writer --dwarf ${elfCopy} --options ${optionsBlock}
    --exe ${EXE} --exe ${debugExe})
file(REMOVE ${elfCopy})
