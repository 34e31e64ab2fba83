#pragma once
// Little-endian fields of the options stream, read with bounds checks: stored blocks
// and the shared copy come from outside and may be cut short or damaged.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessalo {

class TStreamReader {
 public:
  explicit TStreamReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // Each read gives nothing, and leaves the position, when too few bytes remain.
  std::optional<uint8_t> ReadByte();
  std::optional<uint16_t> ReadUInt16();
  std::optional<int32_t> ReadInt32();
  // count bytes as a string.
  std::optional<std::string> ReadBytes(size_t count);

  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

class TStreamWriter {
 public:
  void WriteByte(uint8_t value) { bytes_.push_back(value); }
  void WriteUInt16(uint16_t value);
  void WriteInt32(int32_t value);
  void WriteBytes(std::span<const uint8_t> bytes);
  void WriteBytes(const std::string& bytes);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace tessalo
