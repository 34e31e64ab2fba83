#pragma once
// A growable byte buffer with a read/write position: the buffer that store entries
// are copied into and that the INI reader takes its text from.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessalo::skin {

class TMemoryStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  size_t Size() const { return bytes_.size(); }
  size_t Position() const { return position_; }
  // Positions past the end are clamped to the end.
  void SetPosition(size_t position);

  // Copies up to count bytes from the position on; returns how many were copied.
  size_t Read(void* buffer, size_t count);
  // Overwrites from the position on, growing the buffer as needed.
  void Write(const void* bytes, size_t count);
  void Clear();

  std::span<const uint8_t> Bytes() const { return bytes_; }
  std::span<const uint8_t> Remaining() const {
    return std::span<const uint8_t>(bytes_).subspan(position_);
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace tessalo::skin
