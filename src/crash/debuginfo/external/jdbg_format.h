#pragma once
// The JDBG block: its header and checksum, its tables of packed values and its
// packed names. Every read stays inside the block.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tessalo::dbg {

inline constexpr uint32_t kJdbgTableEnd = 0x7FFFFFFF;
inline constexpr size_t kJdbgMinimumSize = 35;
inline constexpr size_t kJdbgChecksumOffset = 29;
inline constexpr size_t kJdbgChecksumPresentOffset = 33;
inline constexpr size_t kJdbgNameLimit = 254;

struct TJdbgHeader {
  uint32_t unitTable = 0;
  uint32_t sourceTable = 0;
  uint32_t routineTable = 0;
  uint32_t lineTable = 0;
  uint32_t nameArea = 0;
  uint32_t moduleName = 0;
  uint32_t checksum = 0;
  bool checksumPresent = false;
};

// None unless the block is long enough, a multiple of 4 long, signed "JDBG" with
// version 1 and, when it carries a checksum, matches it.
std::optional<TJdbgHeader> ReadJdbgHeader(std::span<const uint8_t> data);

// The value the checksum field must hold: with that field taken as 0, the wrapping
// sum of every 32-bit word of the block.
uint32_t JdbgChecksumOf(std::span<const uint8_t> data);

// Reads a table of packed values (7 bits a byte, least significant first, bit 7 on
// every byte but the last) until its end mark or the end of the block.
class TJdbgValueReader {
 public:
  TJdbgValueReader(std::span<const uint8_t> data, uint32_t tableOffset)
      : data_(data), position_(tableOffset) {}
  // None at the end mark or where the block ends.
  std::optional<uint32_t> Next();

 private:
  std::span<const uint8_t> data_;
  uint64_t position_;
};

// The name that value names in the name area (value 0: no name).
std::string JdbgNameAt(std::span<const uint8_t> data, uint32_t nameArea, uint32_t value);

}  // namespace tessalo::dbg
