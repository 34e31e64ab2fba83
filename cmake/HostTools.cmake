# The Windows build runs programs of buildtools/ (skin packer, options block, debug-data
# writer) on the build machine. They are built here as a separate native project from
# the same sources, with the host compiler and without sanitizers.
#
# Sets TESSALO_HOST_TOOLS_BIN (the folder holding the host executables) and defines the
# target host_tools; custom commands that run a tool depend on that target.
include(ExternalProject)

set(TESSALO_HOST_TOOLS_BIN ${CMAKE_BINARY_DIR}/host-tools/bin)
set(hostTools options_block skin_packer debug_data_writer)
list(TRANSFORM hostTools PREPEND ${TESSALO_HOST_TOOLS_BIN}/ OUTPUT_VARIABLE hostToolPaths)

ExternalProject_Add(host_tools_project
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/host-tools
  CMAKE_ARGS
    -DTESSALO_HOST_TOOLS_ONLY=ON
    -DTESSALO_SANITIZE=OFF
    -DCMAKE_BUILD_TYPE=Release
    # The options block they write must be read back with the program's key.
    -DTESSALO_OPTIONS_TEXT_KEY=${TESSALO_OPTIONS_TEXT_KEY}
    -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${TESSALO_HOST_TOOLS_BIN}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target host_tools
  INSTALL_COMMAND ""
  # The tools' own sources change with the tree; let their build decide what is stale.
  BUILD_ALWAYS ON
  # Named so that steps that run a tool see it change in the same build.
  BUILD_BYPRODUCTS ${hostToolPaths}
  USES_TERMINAL_BUILD ON)

add_custom_target(host_tools DEPENDS host_tools_project)
