// libFuzzer entry point: decoding any text follows the length rules, and encoding
// any bytes decodes back to them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "crash/delivery/codecs/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string decoded = tessalo::FromBase64(text);
  size_t expected = 0;
  if (size % 4 == 0) {
    size_t padding = 0;
    while (padding < 2 && padding < size && text[size - 1 - padding] == '=') {
      ++padding;
    }
    expected = size / 4 * 3 - padding;
  }
  if (decoded.size() != expected) {
    __builtin_trap();
  }

  std::string encoded = tessalo::Base64Buffer(data, size);
  if (encoded.size() != (size + 2) / 3 * 4 || tessalo::FromBase64(encoded) != text) {
    __builtin_trap();
  }
  return 0;
}
