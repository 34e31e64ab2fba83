// The decoder and the trampoline builder on arbitrary bytes: they must stay inside the
// span (the sanitizers watch) and report layouts that fit the length.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "crash/hooking/instruction_decoder.h"
#include "crash/hooking/instruction_length.h"
#include "crash/hooking/trampoline_builder.h"

using namespace tessalo::hooking;

namespace {

// std::abort turns any failed check into a crash that the fuzzer records, whatever the NDEBUG
// setting.
void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void CheckDecoding(std::span<const uint8_t> code, TCodeMode mode) {
  auto decoded = DecodeInstruction(code, mode);
  if (decoded) {
    // The fields must lie inside the instruction: at most 15 bytes and no more than the span. The
    // immediate is checked as the last field, so it ends exactly at the length, even when its size
    // is 0.
    Check(decoded->length > 0 && decoded->length <= 15 && decoded->length <= code.size());
    Check(decoded->opcodeOffset < decoded->length);
    Check(decoded->displacementOffset + decoded->displacementSize <= decoded->length);
    Check(decoded->immediateOffset + decoded->immediateSize == decoded->length);
  }
  // RoutineLength must never report more bytes than it was given, even for bytes that have no end.
  Check(RoutineLength(code, mode) <= code.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) {
    return 0;
  }
  // Bit 0 of the first byte picks the mode and bit 1 picks a near or a far trampoline; the
  // remaining bytes are the code.
  const TCodeMode mode = data[0] & 1 ? TCodeMode::Bits64 : TCodeMode::Bits32;
  const bool far = (data[0] & 2) != 0;
  const std::span<const uint8_t> code(data + 1, size - 1);
  CheckDecoding(code, mode);

  TTrampolineRequest request;
  request.code = code;
  request.routineAddress = 0x140001000;
  // The near address lies within rel32 reach of the routine and the far one does not, so both
  // forms of the builder run; 5 and 14 bytes to cover match one relative and one absolute jump.
  request.trampolineAddress = far ? 0x7FF000000010 : 0x13FFF0010;
  request.bytesToCover = far ? 14 : 5;
  request.mode = mode;
  if (auto trampoline = BuildTrampoline(request)) {
    Check(trampoline->coveredLength >= request.bytesToCover);
    Check(trampoline->coveredLength <= code.size());
    Check(trampoline->code.size() <= kMaxTrampolineSize);
  }
  return 0;
}
