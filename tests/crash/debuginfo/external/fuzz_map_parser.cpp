// libFuzzer entry point: any text parses without reading outside it, and every answer
// about an offset lies inside the unit that holds it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "crash/debuginfo/external/map_scanner.h"
#include "debug_fixtures.h"
#include "fuzz_input.h"

using namespace tessalo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> fixture = [] {
    std::string text = test::MapTextOf(test::MakeProgram(4, 3, 3));
    return std::vector<uint8_t>(text.begin(), text.end());
  }();
  std::vector<uint8_t> bytes = test::DamagedFixture(fixture, data, size);
  TDbgMapScanner scanner(std::string(bytes.begin(), bytes.end()));
  for (uint32_t offset : test::ProbeOffsets(data, size)) {
    std::optional<uint32_t> unitStart = scanner.UnitStartAt(offset);
    uint32_t distance = 0;
    std::string routine = scanner.RoutineNameAt(offset, distance);
    int32_t line = scanner.LineAt(offset);
    std::string source = scanner.SourceNameAt(offset);
    scanner.UnitNameAt(offset);
    if (unitStart && *unitStart > offset) {
      __builtin_trap();
    }
    // Without a unit there is no routine, line or source; a routine starts in it.
    if (!unitStart && (!routine.empty() || line != 0 || !source.empty())) {
      __builtin_trap();
    }
    if (unitStart && distance > offset - *unitStart) {
      __builtin_trap();
    }
  }
  return 0;
}
