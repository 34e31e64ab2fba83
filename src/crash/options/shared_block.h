#pragma once
// The running module's options are also kept in a named block of shared memory, so
// that other modules of the process can change them and the reporter picks the change
// up when it handles the next report. The block is: its own size (uint32, all bytes
// included), a marker byte (1 once options were written), the options stream.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessalo {

// The process id as 8 and the module handle as 16 upper-case hex digits.
std::string SharedOptionsBlockName(uint32_t processId, uint64_t moduleHandle);

std::vector<uint8_t> EncodeSharedOptionsBlock(std::span<const uint8_t> optionsStream);

// The options stream inside a block; nothing when the marker is not set or the size
// field is smaller than the header or larger than the bytes given.
std::optional<std::span<const uint8_t>> DecodeSharedOptionsBlock(std::span<const uint8_t> block);

// Where the block lives; the Windows side keeps it in a named file mapping.
class TSharedOptionsStore {
 public:
  virtual ~TSharedOptionsStore() = default;
  // Replaces the block; false when it could not be stored.
  virtual bool Store(std::span<const uint8_t> block) = 0;
  // A copy of the block as far as its size field says; empty when there is none.
  virtual std::vector<uint8_t> Load() = 0;
};

}  // namespace tessalo
