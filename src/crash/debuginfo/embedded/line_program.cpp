/*
 * Decodes and encodes one entry of a unit's line program. The low bits of the first byte pick the
 * form. Bit 0 clear is a 1-byte entry that opens no routine. Bits 0..1 equal to 01 is a 1-byte
 * entry that opens one. When both are set, bit 3 chooses between a 2-byte and a 4-byte entry, and
 * bit 2 is their routine flag. The short forms store each step less one, so a step of 0 needs the
 * 4-byte form.
 */
#include "crash/debuginfo/embedded/line_program.h"

#include <stdexcept>

#include "crash/debuginfo/embedded/embedded_format.h"

namespace tessalo {
namespace {

// A 16-bit field that holds the step less one, read as a signed value.
int32_t SignedStep(uint32_t field) {
  // Adding one and truncating to 16 bits gives the step: field 0xFFFF gives 0, 0xFFFE gives -1,
  // and 2 gives 3.
  return static_cast<int16_t>(static_cast<uint16_t>(field + 1));
}

}  // namespace

std::optional<TLineEntry> ReadLineEntry(TByteCursor& cursor, uint16_t version) {
  std::optional<uint8_t> first = cursor.ReadUInt8();
  if (!first) {
    return std::nullopt;
  }
  const uint8_t b = *first;
  TLineEntry entry;
  if ((b & 1) == 0) {
    // Line step 1..4 from bits 6..7 and address step 1..32 from bits 1..5. Example: 0x42 gives a
    // line step of 2 and an address step of 2.
    entry.lineStep = (b >> 6) + 1;
    entry.addressStep = ((b >> 1) & 0x1F) + 1u;
    return entry;
  }
  if ((b & 2) == 0) {
    entry.opensRoutine = true;
    // Line step 1..8 from bits 5..7 and address step 1..8 from bits 2..4.
    entry.lineStep = (b >> 5) + 1;
    entry.addressStep = ((b >> 2) & 0x07) + 1u;
    return entry;
  }
  entry.opensRoutine = (b & 4) != 0;
  if ((b & 8) == 0) {
    std::optional<uint8_t> high = cursor.ReadUInt8();
    if (!high) {
      return std::nullopt;
    }
    // Little-endian word: bits 11..15 hold the line step less one (1..32), and bits 4..10 hold the
    // address step less one (1..128).
    const uint16_t w = static_cast<uint16_t>(b | *high << 8);
    entry.lineStep = (w >> 11) + 1;
    entry.addressStep = ((w >> 4) & 0x7F) + 1u;
    return entry;
  }
  std::optional<std::span<const uint8_t>> rest = cursor.ReadSpan(3);
  if (!rest) {
    return std::nullopt;
  }
  const uint32_t d = b | static_cast<uint32_t>((*rest)[0]) << 8 |
                     static_cast<uint32_t>((*rest)[1]) << 16 |
                     static_cast<uint32_t>((*rest)[2]) << 24;
  // The escape is recognized only in data of kEscapeVersion and above; older data read the same
  // bits as ordinary fields.
  if (version >= kEscapeVersion && (d >> 4) == kLineEntryEscape) {
    std::optional<uint16_t> line = cursor.ReadUInt16();
    std::optional<uint16_t> address = line ? cursor.ReadUInt16() : std::nullopt;
    if (!address) {
      return std::nullopt;
    }
    entry.lineStep = SignedStep(*line);
    entry.addressStep = *address + 1u;
    return entry;
  }
  entry.lineStep = SignedStep((d >> 4) & 0xFFFF);
  // The 12-bit address field stores the step less one, except 4095, which stands for a step of 0.
  const uint32_t addressField = d >> 20;
  entry.addressStep = addressField == 4095 ? 0 : addressField + 1;
  return entry;
}

std::vector<uint8_t> EncodeLineEntry(const TLineEntry& entry) {
  const int32_t line = entry.lineStep;
  const uint32_t address = entry.addressStep;
  if (line < -32768 || line > 32767 || address > kMaxAddressStep) {
    throw std::invalid_argument("line entry steps out of range");
  }
  const uint8_t routineBit = entry.opensRoutine ? 4 : 0;
  // The forms are tried from the shortest up, and each is used only when both steps, less one, fit
  // its fields.
  if (!entry.opensRoutine && line >= 1 && line <= 4 && address >= 1 && address <= 32) {
    return {static_cast<uint8_t>((line - 1) << 6 | (address - 1) << 1)};
  }
  if (entry.opensRoutine && line >= 1 && line <= 8 && address >= 1 && address <= 8) {
    return {static_cast<uint8_t>((line - 1) << 5 | (address - 1) << 2 | 1)};
  }
  if (line >= 1 && line <= 32 && address >= 1 && address <= 128) {
    const uint16_t w =
        static_cast<uint16_t>((line - 1) << 11 | (address - 1) << 4 | routineBit | 3);
    return {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)};
  }
  // Negative line steps wrap through uint16: a step of -1 stores 0xFFFE, which SignedStep reads
  // back as -1.
  const uint32_t lineField = static_cast<uint16_t>(line - 1);
  const uint32_t addressField = address == 0 ? 4095 : address - 1;
  const uint32_t fields = addressField << 16 | lineField;
  // Address steps above 4095 do not fit the 12-bit field, and a 4-byte entry whose fields equal
  // kLineEntryEscape would be read as the escape, so both use the 8-byte escape form. Example:
  // line step -1 with address step 4095 gives fields 0x0FFEFFFE.
  if (address > 4095 || fields == kLineEntryEscape) {
    const uint32_t d = kLineEntryEscape << 4 | routineBit | 0xB;
    const uint16_t lineValue = static_cast<uint16_t>(line - 1);
    const uint16_t addressValue = static_cast<uint16_t>(address - 1);
    return {static_cast<uint8_t>(d),
            static_cast<uint8_t>(d >> 8),
            static_cast<uint8_t>(d >> 16),
            static_cast<uint8_t>(d >> 24),
            static_cast<uint8_t>(lineValue),
            static_cast<uint8_t>(lineValue >> 8),
            static_cast<uint8_t>(addressValue),
            static_cast<uint8_t>(addressValue >> 8)};
  }
  // 0xB sets bits 0, 1 and 3, which mark the 4-byte form for ReadLineEntry.
  const uint32_t d = fields << 4 | routineBit | 0xB;
  return {static_cast<uint8_t>(d), static_cast<uint8_t>(d >> 8), static_cast<uint8_t>(d >> 16),
          static_cast<uint8_t>(d >> 24)};
}

}  // namespace tessalo
