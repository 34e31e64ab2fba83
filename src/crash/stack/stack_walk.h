#pragma once
// The stack walker: scans raw stack memory for values that point just behind a call
// instruction, has each such return address located and hides what cannot belong to
// the live chain of calls. It needs no frame pointers and no unwind data.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "crash/hooking/instruction_decoder.h"
#include "crash/modules/module_directory.h"
#include "crash/stack/fault_stack_list.h"
#include "crash/stack/stack_memory.h"

namespace tessalo {

// A set of detail levels 0-7, one bit per level.
using TDetailLevels = uint8_t;
inline constexpr TDetailLevels kReportLevels = 0x1F;  // 0 to 4

struct TStackWalkParameters {
  std::optional<uint64_t> startAddress;  // the exception address, entered first
  uint64_t stackBegin = 0;               // the first stack address scanned
  uint64_t stackEnd = 0;                 // one past the last
  TDetailLevels acceptedLevels = kReportLevels;
  int maximum = 0;  // entries kept at most, unless skip is -1
  int skip = -1;    // accepted entries passed over first; -1: keep every accepted entry
  bool followThunks = true;
  bool useDebugInfo = true;
  uint8_t running = 1;
  uint32_t threadId = 0;
  hooking::TCodeMode codeMode = hooking::TCodeMode::Bits64;
};

// At most this many bytes of one stack are scanned.
inline constexpr uint64_t kMaxScannedStack = 102400;
// Readability is checked once per this many slots.
inline constexpr size_t kSlotsPerBlock = 100;

// Appends the walk's entries to the list and cleans them up.
void WalkStack(TFaultStackList& list, TStackMemory& memory, TModuleDirectory& modules,
               const TStackWalkParameters& parameters);

// Where a call to target ends up once import jump stubs (jmp [pointer]) are followed.
uint64_t FollowJumpStubs(TStackMemory& memory, uint64_t target, hooking::TCodeMode mode);

}  // namespace tessalo
