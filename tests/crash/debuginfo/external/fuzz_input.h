#pragma once
// Turns one fuzz input into the bytes a reader gets: the input itself, or a valid
// fixture with a stretch of it overwritten by the input or cut short. Damage in the
// middle of valid data reaches far deeper than random bytes do.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessalo::test {

// The first byte chooses: 0 the input as it is, 1 overwrite, 2 cut and append. For 1
// and 2 the next two bytes give the position in the fixture.
inline std::vector<uint8_t> DamagedFixture(const std::vector<uint8_t>& fixture, const uint8_t* data,
                                           size_t size) {
  if (size < 3 || data[0] % 3 == 0) {
    return std::vector<uint8_t>(data, data + size);
  }
  size_t at = fixture.empty() ? 0 : (data[1] | data[2] << 8) % fixture.size();
  const uint8_t* rest = data + 3;
  size_t restSize = size - 3;
  std::vector<uint8_t> bytes = fixture;
  if (data[0] % 3 == 1) {
    size_t count = std::min(restSize, bytes.size() - at);
    std::copy(rest, rest + count, bytes.begin() + at);
  } else {
    bytes.resize(at);
    bytes.insert(bytes.end(), rest, rest + restSize);
  }
  return bytes;
}

// Offsets worth asking about: a spread over the fixture's code and some from the input.
inline std::vector<uint32_t> ProbeOffsets(const uint8_t* data, size_t size) {
  std::vector<uint32_t> offsets = {0, 1, 0x7F, 0x80, 0x100, 0x1234, 0x4000, 0xFFFFFFFF};
  for (size_t at = 0; at + 4 <= size && offsets.size() < 24; at += 4) {
    offsets.push_back(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                      static_cast<uint32_t>(data[at + 3]) << 24);
  }
  return offsets;
}

}  // namespace tessalo::test
