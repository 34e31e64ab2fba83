/*
 * Measures one x86 instruction for the hooking code. DecodeInstruction reads legacy and REX
 * prefixes, then takes the VEX/EVEX path, the 0F escape path or the one-byte path. Each path reads
 * the opcode, an optional ModR/M byte with its SIB byte and displacement, and then the immediate,
 * whose size comes from the flag tables. TByteCursor bounds every read by the span and by 15
 * bytes, so running past either ends the decode with nullopt. The result holds the offsets and
 * sizes of the opcode, displacement and immediate, the total length, and whether the instruction
 * is RIP-relative or a relative branch.
 */
#include "crash/hooking/instruction_decoder.h"

#include "crash/hooking/opcode_tables.h"

namespace tessalo::hooking {
namespace {

constexpr size_t kMaxInstructionLength = 15;

// Reads forward through the bytes of one instruction, never past the span or the
// architectural length limit.
class TByteCursor {
 public:
  // Cutting the span to 15 bytes makes an over-long instruction fail like a truncated one.
  explicit TByteCursor(std::span<const uint8_t> code)
      : code_(code.first(code.size() < kMaxInstructionLength ? code.size()
                                                             : kMaxInstructionLength)) {}

  // Has counts from the current position; Peek looks ahead without moving.
  bool Has(size_t count) const { return position_ + count <= code_.size(); }
  std::optional<uint8_t> Peek(size_t ahead = 0) const {
    if (!Has(ahead + 1)) {
      return std::nullopt;
    }
    return code_[position_ + ahead];
  }
  std::optional<uint8_t> Next() {
    auto value = Peek();
    if (value) {
      ++position_;
    }
    return value;
  }
  // Skip is all or nothing: when too few bytes remain, the position stays where it was.
  bool Skip(size_t count) {
    if (!Has(count)) {
      return false;
    }
    position_ += count;
    return true;
  }
  size_t Position() const { return position_; }

 private:
  std::span<const uint8_t> code_;
  size_t position_ = 0;
};

// Repeated prefixes are OR'd in; rexW reflects only the latest REX byte.
struct TPrefixState {
  bool operandSize = false;
  bool addressSize = false;
  bool repne = false;  // F2
  bool rep = false;    // F3
  bool rexW = false;
};

// Whether a byte is a legacy prefix comes from the kPrefix flag of the one-byte table.
bool IsLegacyPrefix(uint8_t byte) {
  return (OneByteOpcodes()[byte] & kPrefix) != 0;
}

// Reads the ModR/M byte with its SIB byte and displacement.
bool ReadModRm(TByteCursor& cursor, TCodeMode mode, const TPrefixState& prefixes,
               TDecodedInstruction& out) {
  auto modRm = cursor.Next();
  if (!modRm) {
    return false;
  }
  out.hasModRm = true;
  out.modRm = *modRm;
  const uint8_t mod = *modRm >> 6;
  const uint8_t rm = *modRm & 7;
  if (mod == 3) {
    return true;
  }
  uint8_t displacement = 0;
  // 16-bit addressing arises only in 32-bit code with 67; in 64-bit code 67 selects 32-bit
  // addressing, which keeps the 32-bit ModR/M form.
  const bool sixteenBit = mode == TCodeMode::Bits32 && prefixes.addressSize;
  if (sixteenBit) {
    if (mod == 1) {
      displacement = 1;
    } else if (mod == 2 || rm == 6) {
      displacement = 2;
    }
  } else {
    if (rm == 4) {
      auto sib = cursor.Next();
      if (!sib) {
        return false;
      }
      // A SIB base of 5 under mod 0 means a 32-bit displacement with no base register.
      if (mod == 0 && (*sib & 7) == 5) {
        displacement = 4;
      }
    } else if (mod == 0 && rm == 5) {
      displacement = 4;
      out.ripRelative = mode == TCodeMode::Bits64;
    }
    // Mod 1 and mod 2 set the displacement size regardless of the SIB case above: 1 and 4 bytes.
    if (mod == 1) {
      displacement = 1;
    } else if (mod == 2) {
      displacement = 4;
    }
  }
  // The displacement offset is recorded even when its size is zero.
  out.displacementOffset = static_cast<uint8_t>(cursor.Position());
  out.displacementSize = displacement;
  return cursor.Skip(displacement);
}

// Opcodes whose ModR/M register field leaves some values undefined.
bool GroupMemberExists(TOpcodeMap map, uint8_t opcode, uint8_t modRm) {
  // Only one-byte opcodes have register-field gaps checked here; every other map passes.
  if (map != TOpcodeMap::OneByte) {
    return true;
  }
  const uint8_t reg = (modRm >> 3) & 7;
  switch (opcode) {
    case 0x8F:
      return reg == 0;
    case 0xC6:
    case 0xC7:
      // Reg 0 is mov; the single ModR/M value F8 is the xabort/xbegin form.
      return reg == 0 || modRm == 0xF8;  // mov; xabort, xbegin
    case 0xFE:
      return reg < 2;
    case 0xFF:
      return reg != 7;
    default:
      return true;
  }
}

uint8_t FullImmediateSize(const TPrefixState& prefixes) {
  // 66 without REX.W gives 2 bytes, otherwise 4; REX.W overrides 66.
  return prefixes.operandSize && !prefixes.rexW ? 2 : 4;
}

// The immediate bytes of a legacy-encoded instruction.
uint8_t ImmediateSize(uint16_t flags, TCodeMode mode, const TPrefixState& prefixes,
                      const TDecodedInstruction& out) {
  uint8_t size = 0;
  // With kTestImm, only reg 0 and 1 keep their immediate; reg 2-7 drop kImm8 and kImmZ.
  if (flags & kTestImm) {
    const uint8_t reg = (out.modRm >> 3) & 7;
    if (reg >= 2) {
      flags &= ~(kImm8 | kImmZ);
    }
  }
  if (flags & kImm8)
    size += 1;
  if (flags & kImm16)
    size += 2;
  if (flags & kImmZ)
    size += FullImmediateSize(prefixes);
  // REX.W gives the only 8-byte immediate; otherwise it is 2 or 4 as above.
  if (flags & kImmV)
    size += prefixes.rexW ? 8 : FullImmediateSize(prefixes);
  if (flags & kRel8)
    size += 1;
  // In 64-bit code a full relative displacement is always 4 bytes, whatever 66 says.
  if (flags & kRelZ)
    size += mode == TCodeMode::Bits64 ? 4 : FullImmediateSize(prefixes);
  if (flags & kMoffs) {
    // A memory offset follows the address size: 8 bytes in 64-bit code (4 with 67), and 4
    // elsewhere (2 with 67).
    if (mode == TCodeMode::Bits64) {
      size += prefixes.addressSize ? 4 : 8;
    } else {
      size += prefixes.addressSize ? 2 : 4;
    }
  }
  if (flags & kFarPtr)
    size += 2 + FullImmediateSize(prefixes);
  return size;
}

bool Finish(TByteCursor& cursor, uint8_t immediateSize, TDecodedInstruction& out) {
  out.immediateOffset = static_cast<uint8_t>(cursor.Position());
  out.immediateSize = immediateSize;
  if (!cursor.Skip(immediateSize)) {
    return false;
  }
  // The length counts every byte from the first prefix up to the end of the immediate.
  out.length = static_cast<uint8_t>(cursor.Position());
  return true;
}

// VEX (C4, C5) and EVEX (62): the prefix names the map; every opcode but vzeroupper and
// vzeroall takes a ModR/M byte; the 0F 3A map and a few 0F opcodes add an immediate.
std::optional<TDecodedInstruction> DecodeVectorEncoded(TByteCursor& cursor, TCodeMode mode,
                                                       TPrefixState prefixes,
                                                       TDecodedInstruction out) {
  // The caller has already peeked this byte, so it is present.
  const uint8_t escape = *cursor.Next();
  uint8_t mapSelect = 1;
  if (escape == 0xC5) {
    // The C5 form has one payload byte and always selects the 0F map.
    if (!cursor.Skip(1)) {
      return std::nullopt;
    }
  } else if (escape == 0xC4) {
    auto first = cursor.Next();
    if (!first || !cursor.Skip(1)) {
      return std::nullopt;
    }
    // In the C4 form, the low five bits of the first payload byte select the map.
    mapSelect = *first & 0x1F;
  } else {
    auto first = cursor.Next();
    auto second = cursor.Next();
    // The 62 form has three payload bytes; a second byte with bit 2 clear is rejected.
    if (!first || !second || !cursor.Skip(1) || (*second & 0x04) == 0) {
      return std::nullopt;
    }
    mapSelect = *first & 0x07;
  }
  switch (mapSelect) {
    case 1:
      out.map = TOpcodeMap::TwoByte;
      break;
    case 2:
      out.map = TOpcodeMap::ThreeByte38;
      break;
    case 3:
      out.map = TOpcodeMap::ThreeByte3A;
      break;
    case 5:
      out.map = TOpcodeMap::Map5;
      break;
    case 6:
      out.map = TOpcodeMap::Map6;
      break;
    default:
      return std::nullopt;
  }
  // Maps 5 and 6 are accepted only under the 62 escape.
  if ((out.map == TOpcodeMap::Map5 || out.map == TOpcodeMap::Map6) && escape != 0x62) {
    return std::nullopt;
  }
  out.opcodeOffset = static_cast<uint8_t>(cursor.Position());
  auto opcode = cursor.Next();
  if (!opcode) {
    return std::nullopt;
  }
  out.opcode = *opcode;
  // Only 0F 77 under C4/C5 lacks a ModR/M byte.
  const bool noModRm = out.map == TOpcodeMap::TwoByte && out.opcode == 0x77 && escape != 0x62;
  if (!noModRm && !ReadModRm(cursor, mode, prefixes, out)) {
    return std::nullopt;
  }
  uint8_t immediate = 0;
  if (out.map == TOpcodeMap::ThreeByte3A) {
    immediate = 1;
  } else if (out.map == TOpcodeMap::TwoByte) {
    const uint8_t op = out.opcode;
    if ((op >= 0x70 && op <= 0x73) || op == 0xC2 || op == 0xC4 || op == 0xC5 || op == 0xC6) {
      immediate = 1;
    }
  }
  if (!Finish(cursor, immediate, out)) {
    return std::nullopt;
  }
  return out;
}

std::optional<TDecodedInstruction> DecodeEscaped(TByteCursor& cursor, TCodeMode mode,
                                                 const TPrefixState& prefixes,
                                                 TDecodedInstruction out) {
  auto second = cursor.Next();
  if (!second) {
    return std::nullopt;
  }
  // Both three-byte maps always take a ModR/M byte; 3A adds a one-byte immediate.
  if (*second == 0x38 || *second == 0x3A) {
    out.map = *second == 0x38 ? TOpcodeMap::ThreeByte38 : TOpcodeMap::ThreeByte3A;
    out.opcodeOffset = static_cast<uint8_t>(cursor.Position());
    auto opcode = cursor.Next();
    if (!opcode || !ReadModRm(cursor, mode, prefixes, out)) {
      return std::nullopt;
    }
    out.opcode = *opcode;
    if (!Finish(cursor, out.map == TOpcodeMap::ThreeByte3A ? 1 : 0, out)) {
      return std::nullopt;
    }
    return out;
  }
  out.map = TOpcodeMap::TwoByte;
  // The opcode offset points at the byte after 0F, which has just been read.
  out.opcodeOffset = static_cast<uint8_t>(cursor.Position() - 1);
  out.opcode = *second;
  const uint16_t flags = TwoByteOpcodes()[*second];
  if (flags & kInvalid) {
    return std::nullopt;
  }
  if ((flags & kModRm) && !ReadModRm(cursor, mode, prefixes, out)) {
    return std::nullopt;
  }
  uint8_t immediate = ImmediateSize(flags, mode, prefixes, out);
  // extrq and insertq with immediates (SSE4a): two one-byte immediates.
  if (*second == 0x78 && (prefixes.operandSize || prefixes.repne)) {
    immediate = 2;
  }
  // In this map only kRelZ marks a relative branch.
  out.relativeBranch = (flags & kRelZ) != 0;
  if (!Finish(cursor, immediate, out)) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<TDecodedInstruction> DecodeInstruction(std::span<const uint8_t> code,
                                                     TCodeMode mode) {
  TByteCursor cursor(code);
  TPrefixState prefixes;
  TDecodedInstruction out;
  const bool bits64 = mode == TCodeMode::Bits64;
  for (;;) {
    auto byte = cursor.Peek();
    if (!byte) {
      return std::nullopt;
    }
    if (IsLegacyPrefix(*byte)) {
      prefixes.operandSize |= *byte == 0x66;
      prefixes.addressSize |= *byte == 0x67;
      prefixes.repne |= *byte == 0xF2;
      prefixes.rep |= *byte == 0xF3;
      prefixes.rexW = false;  // a REX prefix counts only right before the opcode
    } else if (bits64 && (*byte & 0xF0) == 0x40) {
      // REX (40-4F) is recognized only in 64-bit code, where these bytes are not inc and dec; bit
      // 3 is W.
      prefixes.rexW = (*byte & 0x08) != 0;
    } else {
      break;
    }
    cursor.Skip(1);
  }
  out.operandSizePrefix = prefixes.operandSize;
  out.addressSizePrefix = prefixes.addressSize;

  // The loop breaks only on a byte that is present, so this read has a value.
  const uint8_t opcode = *cursor.Peek();
  if (opcode == 0xC4 || opcode == 0xC5 || opcode == 0x62) {
    // Outside 64-bit code these are les, lds and bound unless the next byte has mod 3.
    auto next = cursor.Peek(1);
    // In 64-bit code these opcodes always start a vector encoding.
    if (bits64 || (next && (*next & 0xC0) == 0xC0)) {
      return DecodeVectorEncoded(cursor, mode, prefixes, out);
    }
  }
  cursor.Skip(1);
  if (opcode == 0x0F) {
    return DecodeEscaped(cursor, mode, prefixes, out);
  }
  out.opcodeOffset = static_cast<uint8_t>(cursor.Position() - 1);
  out.opcode = opcode;
  const uint16_t flags = OneByteOpcodes()[opcode];
  // Opcodes flagged kInvalid64 are rejected only in 64-bit code.
  if ((flags & kInvalid) || (bits64 && (flags & kInvalid64))) {
    return std::nullopt;
  }
  if (flags & kModRm) {
    // A ModR/M byte that names an undefined group member fails the decode, just as a truncated
    // instruction does.
    if (!ReadModRm(cursor, mode, prefixes, out) || !GroupMemberExists(out.map, opcode, out.modRm)) {
      return std::nullopt;
    }
  }
  // Both short and full relative operands mark a relative branch.
  out.relativeBranch = (flags & (kRel8 | kRelZ)) != 0;
  if (!Finish(cursor, ImmediateSize(flags, mode, prefixes, out), out)) {
    return std::nullopt;
  }
  return out;
}

}  // namespace tessalo::hooking
