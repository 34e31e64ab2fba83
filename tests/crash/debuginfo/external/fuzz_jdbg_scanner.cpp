// libFuzzer entry point: any block is checked and walked without reading outside it,
// with and without the cache, and answers only inside a unit.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "crash/debuginfo/external/jdbg_scanner.h"
#include "debug_fixtures.h"
#include "fuzz_input.h"

using namespace tessalo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> fixture =
      test::BuildJdbg(test::JdbgLayoutOf(test::MakeProgram(3, 3, 3)));
  std::vector<uint8_t> bytes = test::DamagedFixture(fixture, data, size);
  // Damaged tables are only walked when the checksum still matches: stamp it anew on
  // most inputs.
  if (size > 0 && data[size - 1] % 4 != 0 && bytes.size() >= 36) {
    bytes[33] = 1;
    test::StampJdbgChecksum(bytes);
  }
  for (bool cache : {false, true}) {
    TDbgBinDebugScanner scanner(bytes, cache);
    for (uint32_t offset : test::ProbeOffsets(data, size)) {
      uint32_t distance = 0;
      std::optional<uint32_t> unitStart = scanner.UnitStartAt(offset);
      std::string routine = scanner.RoutineNameAt(offset, distance);
      int32_t line = scanner.LineAt(offset);
      std::string source = scanner.SourceNameAt(offset);
      scanner.UnitNameAt(offset);
      if (!unitStart && (!routine.empty() || line != 0 || !source.empty())) {
        __builtin_trap();
      }
      if (unitStart && distance > offset - *unitStart) {
        __builtin_trap();
      }
      if (routine.size() > 2 * 254 + 1) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
