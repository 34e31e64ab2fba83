# Delay-loaded system DLLs. Every DLL in the import table is loaded and initialised by
# Wine before WinMain runs; the ones only a report upload or a tool needs are bound on
# their first call instead, which keeps them out of the program's start.
#
# tessalo_delay_import(<name> <dll file>) makes the library target delay_<name>: a
# delay-import library built from the toolchain's lib<name>.a export names.

find_program(TESSALO_DLLTOOL NAMES ${CMAKE_CXX_COMPILER_TARGET}-dlltool x86_64-w64-mingw32-dlltool
             REQUIRED)
find_program(TESSALO_NM NAMES x86_64-w64-mingw32-nm REQUIRED)

function(tessalo_delay_import name dll)
  find_library(import_library_${name} NAMES lib${name}.a REQUIRED)
  set(import_library "${import_library_${name}}")
  set(definition "${CMAKE_BINARY_DIR}/delay_imports/${name}.def")
  set(delay_library "${CMAKE_BINARY_DIR}/delay_imports/lib${name}_delay.a")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/delay_imports")
  add_custom_command(
    OUTPUT "${delay_library}"
    COMMAND ${CMAKE_COMMAND} -DNM=${TESSALO_NM} -DIMPORT_LIBRARY=${import_library} -DDLL=${dll}
            -DDEFINITION=${definition} -P ${CMAKE_SOURCE_DIR}/cmake/write_delay_def.cmake
    COMMAND ${TESSALO_DLLTOOL} --input-def "${definition}" --dllname ${dll}
            --output-delaylib "${delay_library}"
    DEPENDS "${import_library}" ${CMAKE_SOURCE_DIR}/cmake/write_delay_def.cmake
    VERBATIM)
  add_custom_target(delay_import_${name} DEPENDS "${delay_library}")
  add_library(delay_${name} INTERFACE)
  add_dependencies(delay_${name} delay_import_${name})
  # The helper that binds a delayed import on its first call comes with the toolchain.
  target_link_libraries(delay_${name} INTERFACE "${delay_library}" delayimp)
endfunction()
