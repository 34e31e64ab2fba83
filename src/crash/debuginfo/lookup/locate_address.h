#pragma once
// The one question of the debug-information lookup: where in the source is a code
// address? Three sources are asked in turn, from the most precise: the module's
// embedded debug data, its external debug source, its exported routines.

#include <cstdint>

#include "crash/debuginfo/lookup/code_location.h"
#include "crash/modules/module_directory.h"

namespace tessalo {

// Fills the record; never raises. The thread id and both flags are passed through.
void LocateAddress(TModuleDirectory& modules, uint64_t address, uint32_t threadId,
                   CodeLocation& location, uint8_t running, uint8_t isStart);

// LocateAddress for a running start address of no thread; when it knows no more than
// the module, it gives the module an external debug source if it has none and asks again.
void LocateAddressFully(TModuleDirectory& modules, uint64_t address, CodeLocation& location);

// Fills the module's empty source slot with its first usable external source; false when
// the slot was filled already or no source is usable.
bool CreateDebugSource(TModuleDirectory& modules, TFaultModuleInfo& module);

}  // namespace tessalo
