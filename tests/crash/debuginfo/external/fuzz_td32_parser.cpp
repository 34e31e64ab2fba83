// libFuzzer entry point: TD32 data, and PE images that carry it, parse without reading
// outside them or growing without bound, and every routine found holds the offset.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "crash/debuginfo/external/pe_td32_image.h"
#include "debug_fixtures.h"
#include "fuzz_input.h"

using namespace tessalo;

namespace {

void Ask(const TDbgTD32InfoScanner& scanner, const uint8_t* data, size_t size) {
  for (uint32_t offset : test::ProbeOffsets(data, size)) {
    uint32_t distance = 0;
    scanner.UnitNameAt(offset);
    scanner.RoutineNameAt(offset, distance);
    scanner.LineAt(offset);
    scanner.SourceNameAt(offset);
    const TDbgProcSymbolInfo* routine = scanner.RoutineAt(offset);
    if (routine != nullptr && (routine->offset > offset || distance != offset - routine->offset)) {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> td32 =
      test::BuildTd32(test::Td32LayoutOf(test::MakeProgram(3, 3, 3)));
  static const std::vector<uint8_t> image = test::BuildLoadedImage({true, td32, {}, true});
  // Odd inputs go to the image reader, even ones straight to the parser.
  bool asImage = size > 0 && data[size - 1] % 2 == 1;
  std::vector<uint8_t> bytes = test::DamagedFixture(asImage ? image : td32, data, size);
  if (asImage) {
    TDbgPeBorTD32Image found(TDbgModuleView{0x400000, bytes, {}});
    if (found.TD32Scanner() != nullptr) {
      Ask(*found.TD32Scanner(), data, size);
    }
  } else {
    TDbgTD32InfoScanner scanner(bytes);
    if (!scanner.ValidData() && (!scanner.Modules().empty() || !scanner.Symbols().empty())) {
      __builtin_trap();
    }
    Ask(scanner, data, size);
  }
  return 0;
}
