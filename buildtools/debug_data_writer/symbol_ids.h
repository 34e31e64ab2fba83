#pragma once
// The symbol table of the container: run-time routines that the crash capture looks
// up by a small id.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "crash/debuginfo/embedded/container_writer.h"

namespace tessalo::writer {

struct TSymbolId {
  uint8_t id;
  const char* name;
};

// 0 and 1 the entry points; 11..19 the run-time's start-up, shut-down and exception
// routines that the crash capture works around.
inline constexpr TSymbolId kSymbolIds[] = {
    {0, "WinMainCRTStartup"},
    {1, "WinMain"},
    {11, "__main"},
    {12, "__do_global_ctors"},
    {13, "_pei386_runtime_relocator"},
    {14, "__do_global_dtors"},
    {15, "_cexit"},
    {16, "exit"},
    {17, "__cxa_throw"},
    {18, "_ZSt9terminatev"},
    {19, "_Unwind_RaiseException"},
};

// The entries whose routine the program has; symbols maps names to addresses.
std::vector<TSymbolEntry> SymbolTableOf(const std::map<std::string, uint64_t>& symbols,
                                        uint64_t codeBase);

}  // namespace tessalo::writer
