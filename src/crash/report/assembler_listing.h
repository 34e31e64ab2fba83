#pragma once
// The assembler listing around the exception address: the instructions before and after
// it in 64-bit code, call and jump targets named after their routines, strings that
// immediates point to previewed, and a comment block wherever the source line changes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "crash/debuginfo/lookup/code_location.h"
#include "crash/stack/stack_memory.h"

namespace tessalo {

// The location lookup the listing names addresses with.
using TLocateCode = std::function<CodeLocation(uint64_t address)>;

// The listing's lines, without line breaks; empty when nothing at the address is
// readable.
std::vector<std::string> AssemblerListing(uint64_t exceptionAddress, TStackMemory& memory,
                                          const TLocateCode& locate);

// "Unit.TClass.Routine (Line=12)" for a located address; empty when it names no routine.
std::string RoutineReference(const CodeLocation& location);

}  // namespace tessalo
