// libFuzzer entry point: whatever is packed unpacks to the same bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "skin/store/lzh.h"
#include "skin_packer/lzh_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  std::vector<uint8_t> packed = tessalo::skin::packer::LzhPack(input);
  std::vector<uint8_t> unpacked = tessalo::skin::LzhUnpack(packed);
  if (unpacked.size() != size || !std::equal(unpacked.begin(), unpacked.end(), input.begin())) {
    __builtin_trap();
  }
  return 0;
}
