# The program's own debug data: the FLDATA resource is reserved at link time with a
# placeholder, and after each link the debug-data writer fills it from the exe's DWARF
# and the reporter's options; the shipped exe is then stripped of its DWARF, and an
# unstripped copy <name>.debug.exe stays beside it for the tests.

# Room for the container; the writer fails, naming both sizes, when it outgrows this.
set(TESSALO_FLDATA_CAPACITY 524288 CACHE STRING "Bytes reserved for the FLDATA resource")

# Written at configure time: resources/Tessalo.rc.in names this path, and windres needs
# the file before anything is built.
set(TESSALO_FLDATA_PLACEHOLDER ${CMAKE_BINARY_DIR}/fldata/placeholder.bin)
if(WIN32)
  string(REPEAT "." ${TESSALO_FLDATA_CAPACITY} placeholderText)
  file(CONFIGURE OUTPUT ${TESSALO_FLDATA_PLACEHOLDER} CONTENT "${placeholderText}")
endif()

# tessalo_embed_debug_data(target [options file]): the post-link step on an exe target;
# the options are the program's own unless a test program names its own file.
function(tessalo_embed_debug_data target)
  set(optionsFile ${CMAKE_SOURCE_DIR}/resources/crash/reporter_options.txt)
  if(ARGC GREATER 1)
    set(optionsFile ${ARGV1})
  endif()
  add_dependencies(${target} host_tools)
  # A new writer or new options mean new debug data: link again, which runs the step.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${TESSALO_HOST_TOOLS_BIN}/debug_data_writer
    ${TESSALO_HOST_TOOLS_BIN}/options_block
    ${optionsFile})
  # A new reservation size compiles the resource script again.
  set_property(SOURCE ${TESSALO_RESOURCE_SCRIPT} APPEND PROPERTY OBJECT_DEPENDS
    ${TESSALO_FLDATA_PLACEHOLDER})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -DEXE=$<TARGET_FILE:${target}>
      -DWORK_DIR=${CMAKE_BINARY_DIR}/fldata
      -DOPTIONS_FILE=${optionsFile}
      -DTOOLS_BIN=${TESSALO_HOST_TOOLS_BIN}
      -DOBJCOPY=${CMAKE_OBJCOPY}
      -DSTRIP=${CMAKE_STRIP}
      -P ${CMAKE_SOURCE_DIR}/cmake/embed_debug_data.cmake
    COMMENT "Embedding the debug data of ${target}"
    VERBATIM)
endfunction()
