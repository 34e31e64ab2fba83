#include "crash/debuginfo/lookup/dbg_debug_info_source.h"

namespace tessalo {

bool TDbgDebugInfoSource::Locate(uint64_t address, TDbgLocationInfo& info) const {
  const TDbgScanner* scanner = Scanner();
  if (scanner == nullptr) {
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
  info.linesIntoRoutine = info.line - scanner->LineAt(offset - distance);
  return true;
}

}  // namespace tessalo
