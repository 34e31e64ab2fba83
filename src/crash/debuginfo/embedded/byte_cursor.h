#pragma once
// Little-endian reads over a byte span that never pass its end: every read either
// succeeds whole or gives nothing and leaves the position where it was.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tessalo {

class TByteCursor {
 public:
  explicit TByteCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  std::optional<uint8_t> ReadUInt8();
  std::optional<uint16_t> ReadUInt16();
  std::optional<uint32_t> ReadUInt32();
  std::optional<int32_t> ReadInt32();
  std::optional<double> ReadDouble();
  // The next count bytes, viewed in place.
  std::optional<std::span<const uint8_t>> ReadSpan(size_t count);
  bool Skip(size_t count);

  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return position_ == bytes_.size(); }
  std::span<const uint8_t> Rest() const { return bytes_.subspan(position_); }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace tessalo
