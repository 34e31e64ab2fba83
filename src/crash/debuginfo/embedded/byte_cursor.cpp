/*
 * Typed reads first take a bounded view with ReadSpan, which checks Remaining before moving the
 * position, so a short read leaves the cursor unchanged. They then assemble their bytes by
 * shifting, independent of the host's byte order.
 */
#include "crash/debuginfo/embedded/byte_cursor.h"

#include <cstring>

namespace tessalo {

std::optional<uint8_t> TByteCursor::ReadUInt8() {
  if (Remaining() < 1) {
    return std::nullopt;
  }
  return bytes_[position_++];
}

std::optional<uint16_t> TByteCursor::ReadUInt16() {
  std::optional<std::span<const uint8_t>> b = ReadSpan(2);
  if (!b) {
    return std::nullopt;
  }
  // Byte 0 is the low byte: 0x34 then 0x12 gives 0x1234.
  return static_cast<uint16_t>((*b)[0] | (*b)[1] << 8);
}

std::optional<uint32_t> TByteCursor::ReadUInt32() {
  std::optional<std::span<const uint8_t>> b = ReadSpan(4);
  if (!b) {
    return std::nullopt;
  }
  return static_cast<uint32_t>((*b)[0]) | static_cast<uint32_t>((*b)[1]) << 8 |
         static_cast<uint32_t>((*b)[2]) << 16 | static_cast<uint32_t>((*b)[3]) << 24;
}

std::optional<int32_t> TByteCursor::ReadInt32() {
  std::optional<uint32_t> value = ReadUInt32();
  if (!value) {
    return std::nullopt;
  }
  return static_cast<int32_t>(*value);
}

std::optional<double> TByteCursor::ReadDouble() {
  std::optional<std::span<const uint8_t>> b = ReadSpan(8);
  if (!b) {
    return std::nullopt;
  }
  uint64_t bits = 0;
  // Bytes are folded from the last to the first, so byte 0 ends in the lowest bits. memcpy then
  // reinterprets the 64 bits as a double.
  for (int i = 7; i >= 0; --i) {
    bits = bits << 8 | (*b)[static_cast<size_t>(i)];
  }
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::optional<std::span<const uint8_t>> TByteCursor::ReadSpan(size_t count) {
  if (Remaining() < count) {
    return std::nullopt;
  }
  // The view points into the cursor's span and is valid only while that memory lives.
  std::span<const uint8_t> part = bytes_.subspan(position_, count);
  position_ += count;
  return part;
}

bool TByteCursor::Skip(size_t count) {
  if (Remaining() < count) {
    // A short skip moves nothing and reports false.
    return false;
  }
  position_ += count;
  return true;
}

}  // namespace tessalo
