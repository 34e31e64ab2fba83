#include "crash/debuginfo/lookup/dbg_debug_info_source.h"

#include <algorithm>
#include <climits>

namespace tessalo {

bool TDbgDebugInfoSource::Locate(uint64_t address, TDbgLocationInfo& info) const {
  const TDbgScanner* scanner = Scanner();
  // Below the code, or beyond what a 32-bit code offset reaches, no source knows anything.
  if (scanner == nullptr || address < moduleBase_ + kCodeStart ||
      address - moduleBase_ - kCodeStart > UINT32_MAX) {
    return false;
  }
  uint32_t offset = CodeOffsetOf(address);
  info.unitText = scanner->UnitNameAt(offset);
  if (info.unitText.empty()) {
    return false;
  }
  info.address = address;
  uint32_t distance = 0;
  info.routineText = scanner->RoutineNameAt(offset, distance);
  info.line = scanner->LineAt(offset);
  info.sourceFile = scanner->SourceNameAt(offset);
  info.source = this;
  // Lines of damaged data may lie far apart; the difference must not overflow.
  int64_t lines = int64_t{info.line} - scanner->LineAt(offset - distance);
  info.linesIntoRoutine = static_cast<int32_t>(std::clamp<int64_t>(lines, INT32_MIN, INT32_MAX));
  return true;
}

}  // namespace tessalo
