#pragma once
// Little-endian integers as every layer of the skin store holds them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessalo::skin {

// The caller guarantees offset + 4 <= bytes.size().
inline uint32_t ReadUInt32Le(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

inline uint16_t ReadUInt16Le(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

inline void AppendUInt32Le(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<uint8_t>(value >> shift));
  }
}

}  // namespace tessalo::skin
