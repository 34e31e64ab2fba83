#pragma once
// Bounds-checked little-endian reads at an offset: every debug format read here comes
// from outside and may be cut short anywhere.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tessalo::dbg {

inline bool HasBytes(std::span<const uint8_t> bytes, uint64_t offset, uint64_t count) {
  return offset <= bytes.size() && count <= bytes.size() - offset;
}

inline std::optional<uint8_t> ByteAt(std::span<const uint8_t> bytes, uint64_t offset) {
  if (!HasBytes(bytes, offset, 1)) {
    return std::nullopt;
  }
  return bytes[offset];
}

inline std::optional<uint16_t> U16At(std::span<const uint8_t> bytes, uint64_t offset) {
  if (!HasBytes(bytes, offset, 2)) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

inline std::optional<uint32_t> U32At(std::span<const uint8_t> bytes, uint64_t offset) {
  if (!HasBytes(bytes, offset, 4)) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// The bytes [offset, offset + count) clipped to the span; empty when offset lies past it.
inline std::span<const uint8_t> ClippedRange(std::span<const uint8_t> bytes, uint64_t offset,
                                             uint64_t count) {
  if (offset > bytes.size()) {
    return {};
  }
  uint64_t available = bytes.size() - offset;
  return bytes.subspan(static_cast<size_t>(offset),
                       static_cast<size_t>(count < available ? count : available));
}

}  // namespace tessalo::dbg
