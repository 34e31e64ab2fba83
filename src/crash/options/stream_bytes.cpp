/*
 * Reads and writes the little-endian integers and raw byte runs of the options stream. Every
 * reader method checks Remaining() before touching bytes, so a short buffer yields nullopt without
 * moving the position.
 */
#include "crash/options/stream_bytes.h"

namespace tessalo {

std::optional<uint8_t> TStreamReader::ReadByte() {
  if (Remaining() < 1) {
    return std::nullopt;
  }
  return bytes_[position_++];
}

std::optional<uint16_t> TStreamReader::ReadUInt16() {
  if (Remaining() < 2) {
    return std::nullopt;
  }
  // The low byte comes first: bytes 0x34 0x12 give 0x1234.
  uint16_t value = static_cast<uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
  position_ += 2;
  return value;
}

std::optional<int32_t> TStreamReader::ReadInt32() {
  if (Remaining() < 4) {
    return std::nullopt;
  }
  uint32_t value = 0;
  // Walks from the highest byte down, so bytes 01 00 00 80 give 0x80000001, which is negative once
  // cast.
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | bytes_[position_ + i];
  }
  position_ += 4;
  return static_cast<int32_t>(value);
}

std::optional<std::string> TStreamReader::ReadBytes(size_t count) {
  if (Remaining() < count) {
    return std::nullopt;
  }
  // Returns early so that data() of a possibly empty span is never offset.
  if (count == 0) {
    return std::string();
  }
  std::string value(reinterpret_cast<const char*>(bytes_.data() + position_), count);
  position_ += count;
  return value;
}

void TStreamWriter::WriteUInt16(uint16_t value) {
  bytes_.push_back(static_cast<uint8_t>(value));
  bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void TStreamWriter::WriteInt32(int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  // Emits the low byte first, mirroring ReadInt32.
  for (int shift = 0; shift < 32; shift += 8) {
    bytes_.push_back(static_cast<uint8_t>(bits >> shift));
  }
}

void TStreamWriter::WriteBytes(std::span<const uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void TStreamWriter::WriteBytes(const std::string& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

}  // namespace tessalo
