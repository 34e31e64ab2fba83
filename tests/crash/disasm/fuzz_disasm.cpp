// Arbitrary bytes in both modes, with every hook installed. The first byte picks the mode
// and whether hooks rewrite their text with marks (which must stay literal).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "crash/disasm/disasm.h"

namespace {

void Jump(void*, uint64_t, uint64_t, std::string& text) {
  text = "#Ev @eax %c";
}
void Address(void*, uint64_t, std::string& text) {
  text += "@c2";
}
void Offset(void*, int size, uint64_t, std::string& text) {
  if (size <= 0) {
    std::abort();
  }
  text += "#Jvc";
}
void Immediate(void*, int size, uint64_t, std::string& text, int signExtended) {
  if (size <= 0 || size > 8 || (signExtended != 0 && signExtended != 1)) {
    std::abort();
  }
  text += "  ; '%c'";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  tessalo::TDisAsm disAsm;
  disAsm.mode = data[0] & 1 ? tessalo::TDisAsmMode::k64 : tessalo::TDisAsmMode::k32;
  if (data[0] & 2) {
    disAsm.onJumpTarget = Jump;
    disAsm.onCallTarget = Jump;
    disAsm.onAddressValue = Address;
    disAsm.onMemoryOffset = Offset;
    disAsm.onImmediate = Immediate;
  }
  std::span<const uint8_t> bytes(data + 1, size - 1);
  uint64_t address = 0xFFFFFFFFFFFFFFF0ull;  // targets wrap
  while (!bytes.empty()) {
    tessalo::TDisAsmLine line = tessalo::Disassemble(disAsm, address, bytes);
    if (line.length < 1 || line.length > 15 || static_cast<size_t>(line.length) > bytes.size() ||
        line.text.empty()) {
      std::abort();
    }
    bytes = bytes.subspan(line.length);
    address += line.length;
  }
  return 0;
}
