#pragma once
// Turns the routines of the program into the container's debug block: one unit record
// per run of contiguous code from one source file (a gap ends the record, since the
// reader gives the last line to the rest of a record), a line program per record,
// routines opened where they begin, names enciphered with the module's password.

#include <cstdint>
#include <string>
#include <vector>

#include "debug_data_writer/routine_code.h"

namespace tessalo::writer {

struct TDebugBlock {
  std::vector<uint8_t> bytes;
  size_t unitCount = 0;
  size_t routineCount = 0;
};

// codeBase is the module's base + 0x1000; every address must lie within 4 GB above it.
// Ranges that overlap an earlier one are left out.
TDebugBlock BuildDebugBlock(const std::vector<TRoutineRange>& routines, uint64_t codeBase,
                            const std::string& password);

// The name parts a routine is stored with: "Class" and "Routine", ".Routine" when the
// class is the one of the last routine that had one, or "Routine". A "." inside a
// class or a free routine's name would mislead the reader's split and becomes "_".
std::vector<std::string> StoredRoutineParts(const TRoutineRange& routine, std::string& lastClass);

}  // namespace tessalo::writer
