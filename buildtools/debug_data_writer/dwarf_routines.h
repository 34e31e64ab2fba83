#pragma once
// Reads the routines of a program from its DWARF 4 (via elfutils' libdw), attributing
// inlined code to the line of its call in the routine that it was inlined into: a
// crash report names the routine that is on the stack.

#include <filesystem>
#include <vector>

#include "debug_data_writer/routine_code.h"

namespace tessalo::writer {

// Ranges sorted by address. Throws std::runtime_error when the file holds no DWARF.
std::vector<TRoutineRange> ReadDwarfRoutines(const std::filesystem::path& elfFile);

}  // namespace tessalo::writer
