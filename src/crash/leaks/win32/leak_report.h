#pragma once
// The end-of-program leak report: the blocks still allocated become leaks, the leaks
// become call-stack entries, and the report text is made as for an exception of class
// EMemoryLeak.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "crash/leaks/allocated_blocks.h"
#include "crash/leaks/leak_list.h"
#include "crash/modules/win32/fault_modules_list.h"
#include "crash/options/options_data.h"
#include "crash/stack/fault_stack_list.h"

namespace tessalo::leaks {

struct TLeakReport {
  std::string typeName = "EMemoryLeak";
  std::string message;        // "Memory Leak: Total size=... - Count=..."
  uint64_t address = 0;       // the first stack address that every leak shares, or 0
  TFaultStackList stack;      // the leak entries, each leak under its own heading
  TFaultOptionsData options;  // the module's, without the assembler and CPU parts
  std::string modulePath;
  std::string text;  // the whole report
};

// Turns the blocks into reported leaks by the switches: merged, children counted with
// their objects, known one-time allocations dropped. Leaks whose first call has no line
// are left out. Appends their entries to `stack`.
std::vector<TLeak> LeaksOfBlocks(const std::vector<TBlockHeader*>& blocks, uint8_t flags,
                                 TFaultModulesList& modules);
void AddLeakEntries(const std::vector<TLeak>& leaks, TFaultModulesList& modules,
                    TFaultStackList& stack, TLeakTotals& totals);

// With no block linked meanwhile: builds the report under the lists' locks, hands it
// over without them when anything leaked, then frees the blocks still leaked when the
// switches say so and returns their addresses (as the program knew them), sorted. A
// failing phase is named on the debugger output and in a message box.
std::vector<uint64_t> ReportLeaks(TAllocatedBlocks& blocks, uint8_t flags, HMODULE module);

}  // namespace tessalo::leaks
