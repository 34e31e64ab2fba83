// libFuzzer entry point: the first two bytes give an unpacked length of up to 1023 (longer
// outputs only repeat the same paths, slowly), the rest is the bit stream. Decoding never reads
// outside the input and ends with the length reached, overshooting by less than one match.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "skin/store/lzh.h"
#include "skin/store/lzh_constants.h"

using namespace tessalo::skin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) {
    return 0;
  }
  uint32_t length = static_cast<uint32_t>(data[0] | (data[1] & 0x03) << 8);
  size_t position = 2;
  size_t produced = 0;
  TLZH decoder;
  decoder.Decode(
      [&](uint8_t* buffer, size_t count) {
        size_t n = std::min(count, size - position);
        if (n > 0) {
          std::memcpy(buffer, data + position, n);
        }
        position += n;
        return n;
      },
      [&](const uint8_t*, size_t count) { produced += count; }, length);
  if (produced < length || produced >= length + lzh::kLookahead) {
    __builtin_trap();
  }
  return 0;
}
