// Any resource bytes: the container reader and the lookup must answer without
// reading past their input, hanging or crashing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "container_fixtures.h"
#include "crash/debuginfo/embedded/embedded_container.h"
#include "crash/debuginfo/embedded/embedded_debug_info.h"

namespace {

void LookUpSome(const tessalo::TEmbeddedDebugInfo& info, std::span<const uint8_t> code) {
  const tessalo::TCodeBytes bytes{0x401000, code};
  for (uint64_t offset : {0x0ull, 0x10ull, 0x100ull, 0x1234ull, 0xFFFFFFFFull}) {
    (void)info.EmbeddedLineLookup(0x400000, 0x401000 + offset, bytes, offset == 0x10);
  }
  for (const tessalo::TEmbeddedUnit& unit : info.Units()) {
    (void)info.EmbeddedLineLookup(0x400000, 0x401000 + unit.start + unit.size / 2, bytes);
    (void)info.EmbeddedLineLookup(0x400000, 0x401000 + unit.start + unit.size - 1, bytes);
  }
}

// A whole container of a version without compression, damaged where the input says:
// gets past the zlib checks that stop most damaged inputs early.
void LoadDamagedSample(std::span<const uint8_t> input) {
  static const std::vector<uint8_t> sample =
      tessalo::WriteContainer(tessalo::fixtures::SampleContent(420));
  std::vector<uint8_t> damaged = sample;
  for (size_t i = 0; i + 2 < input.size(); i += 3) {
    damaged[(input[i] | input[i + 1] << 8) % damaged.size()] ^= input[i + 2];
  }
  if (!input.empty() && input[0] < 64) {
    damaged.resize(damaged.size() * input[0] / 64);
  }
  std::optional<tessalo::TEmbeddedData> loaded = tessalo::LoadEmbeddedData(damaged);
  if (loaded) {
    LookUpSome(tessalo::TEmbeddedDebugInfo(*loaded), input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  std::optional<tessalo::TEmbeddedData> loaded = tessalo::LoadEmbeddedData(input);
  if (loaded) {
    LookUpSome(tessalo::TEmbeddedDebugInfo(*loaded), input);
  }
  (void)tessalo::EmbeddedSymbolAddress(input, 0x400000, 11);
  LoadDamagedSample(input);
  // The same bytes as a debug block, of a version chosen by the first byte.
  if (size > 0) {
    const uint16_t versions[] = {404, 420, 501, 6020};
    const uint16_t version = versions[data[0] % 4];
    LookUpSome(tessalo::TEmbeddedDebugInfo({data + 1, data + size}, version, "", data[0] & 4),
               input);
  }
  return 0;
}
