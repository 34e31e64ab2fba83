/*
 * Decodes a JDBG block held as bytes: it checks the header and checksum, reads tables of 7-bit
 * packed values and turns a name value into text. ReadJdbgHeader is the gate, rejecting blocks
 * that are short, not a multiple of 4 long, wrongly signed or mismatched. Reads past the fixed
 * header go through ByteAt or U32At, which yield none past the block. A corrupt offset therefore
 * ends a table or a name early.
 */
#include "crash/debuginfo/external/jdbg_format.h"

#include <bit>
#include <string_view>

#include "crash/debuginfo/pe/le_bytes.h"

namespace tessalo::dbg {
namespace {

constexpr uint8_t kVersion = 1;
constexpr uint8_t kXoredName = 1;
constexpr uint8_t kAtPackedName = 2;
constexpr uint8_t kNameKey = 0xAA;

// Sums whole 32-bit words with wrapping, and each dereference is in range because offset + 4 fits.
// A tail of 1 to 3 bytes would be left out, but ReadJdbgHeader only accepts sizes that are a
// multiple of 4.
uint32_t WordSum(std::span<const uint8_t> data) {
  uint32_t sum = 0;
  for (size_t offset = 0; offset + 4 <= data.size(); offset += 4) {
    sum += *U32At(data, offset);
  }
  return sum;
}

// Maps a 6-bit code to a character: 1..10 give '0'..'9', 11..36 give 'A'..'Z', 37..62 give
// 'a'..'z' and 63 gives '_'. For example, 12 gives 'B'. Code 0 never arrives, because AppendPacked
// stops on it.
char PackedCharacter(uint8_t value) {
  if (value <= 10) {
    return static_cast<char>('0' + value - 1);
  }
  if (value <= 36) {
    return static_cast<char>('A' + value - 11);
  }
  if (value <= 62) {
    return static_cast<char>('a' + value - 37);
  }
  return '_';
}

void AppendPacked(std::span<const uint8_t> data, uint64_t position, std::string& name) {
  while (name.size() < kJdbgNameLimit) {
    // Bytes past the block read as 0, which ends the name.
    uint8_t b0 = ByteAt(data, position).value_or(0);
    uint8_t b1 = ByteAt(data, position + 1).value_or(0);
    uint8_t b2 = ByteAt(data, position + 2).value_or(0);
    // Three bytes hold four 6-bit codes, lowest bits first. For example, bytes 0x41 0x00 0x00 give
    // codes 1, 1 and then 0, so the name is "00" and ends there.
    const uint8_t characters[4] = {
        static_cast<uint8_t>(b0 & 0x3F),
        static_cast<uint8_t>(b0 >> 6 | (b1 & 0x0F) << 2),
        static_cast<uint8_t>(b1 >> 4 | (b2 & 0x03) << 4),
        static_cast<uint8_t>(b2 >> 2),
    };
    for (uint8_t character : characters) {
      if (character == 0 || name.size() >= kJdbgNameLimit) {
        return;
      }
      name += PackedCharacter(character);
    }
    position += 3;
  }
}

// Each byte is XORed with kNameKey, except a byte equal to the key, which is kept because XOR
// would turn it into 0, the end mark. A 0 byte or the end of the block ends the name.
void AppendXored(std::span<const uint8_t> data, uint64_t position, std::string& name) {
  for (; name.size() < kJdbgNameLimit; ++position) {
    std::optional<uint8_t> byte = ByteAt(data, position);
    if (!byte || *byte == 0) {
      return;
    }
    name += static_cast<char>(*byte == kNameKey ? *byte : *byte ^ kNameKey);
  }
}

}  // namespace

uint32_t JdbgChecksumOf(std::span<const uint8_t> data) {
  uint32_t sum = WordSum(data);
  // The field straddles two words: its bytes 0..2 sit in the high bytes of one and
  // byte 3 in the low byte of the next, so it adds itself rotated left by 8.
  std::optional<uint32_t> field = U32At(data, kJdbgChecksumOffset);
  // A block too short to hold the field is summed whole.
  return field ? sum - std::rotl(*field, 8) : sum;
}

std::optional<TJdbgHeader> ReadJdbgHeader(std::span<const uint8_t> data) {
  // The size test comes first, so the fixed reads below, up to the flag at byte 33, stay inside
  // the block.
  if (data.size() < kJdbgMinimumSize || data.size() % 4 != 0 ||
      std::string_view(reinterpret_cast<const char*>(data.data()), 4) != "JDBG" ||
      data[4] != kVersion) {
    return std::nullopt;
  }
  TJdbgHeader header;
  header.unitTable = *U32At(data, 5);
  header.sourceTable = *U32At(data, 9);
  header.routineTable = *U32At(data, 13);
  header.lineTable = *U32At(data, 17);
  header.nameArea = *U32At(data, 21);
  header.moduleName = *U32At(data, 25);
  header.checksum = *U32At(data, kJdbgChecksumOffset);
  header.checksumPresent = data[kJdbgChecksumPresentOffset] != 0;
  // Same test as checksum == WordSum - rotl(checksum, 8), which is what JdbgChecksumOf yields, but
  // with the rotation moved to the other side.
  if (header.checksumPresent && std::rotr(WordSum(data) - header.checksum, 8) != header.checksum) {
    return std::nullopt;
  }
  return header;
}

std::optional<uint32_t> TJdbgValueReader::Next() {
  uint32_t value = 0;
  // Shift runs 0, 7, 14, 21, 28 and then sticks at 35. At 28 only the low 4 bits of the byte fit,
  // and later continuation bytes are consumed but ignored.
  for (int shift = 0;; shift = shift < 32 ? shift + 7 : shift) {
    std::optional<uint8_t> byte = ByteAt(data_, position_);
    if (!byte) {
      return std::nullopt;
    }
    ++position_;
    // Bits beyond 32 of an over-long value are dropped.
    if (shift < 32) {
      value |= static_cast<uint32_t>(*byte & 0x7F) << shift;
    }
    if ((*byte & 0x80) == 0) {
      break;
    }
  }
  // The end mark is reported the same way as running off the block, so 0x7FFFFFFF can never be an
  // entry value.
  if (value == kJdbgTableEnd) {
    return std::nullopt;
  }
  return value;
}

std::string JdbgNameAt(std::span<const uint8_t> data, uint32_t nameArea, uint32_t value) {
  std::string name;
  if (value == 0) {
    return name;
  }
  // Values count from 1 at the start of the name area: with nameArea 100, value 1 is byte 100. The
  // sum is 64-bit so it cannot wrap back into the block.
  uint64_t position = uint64_t{nameArea} + value - 1;
  std::optional<uint8_t> first = ByteAt(data, position);
  if (!first) {
    return name;
  }
  // The first byte picks the encoding: 1 means XORed bytes follow, 2 means "@" plus packed codes
  // follow, and anything else means packed codes start at this byte itself.
  if (*first == kXoredName) {
    AppendXored(data, position + 1, name);
  } else if (*first == kAtPackedName) {
    name = "@";
    AppendPacked(data, position + 1, name);
  } else {
    AppendPacked(data, position, name);
  }
  return name;
}

}  // namespace tessalo::dbg
