#include "crash/hooking/opcode_tables.h"

namespace tessalo::hooking {
namespace {

constexpr void Fill(TOpcodeTable& table, int first, int last, uint16_t flags) {
  for (int opcode = first; opcode <= last; ++opcode) {
    table[opcode] = flags;
  }
}

constexpr TOpcodeTable BuildOneByte() {
  TOpcodeTable t{};
  // The eight arithmetic rows: four ModR/M forms, then AL/eAX with an immediate.
  for (int row = 0x00; row < 0x40; row += 8) {
    Fill(t, row, row + 3, kModRm);
    t[row + 4] = kImm8;
    t[row + 5] = kImmZ;
  }
  // Segment pushes and pops, BCD adjustments; the segment overrides are prefixes.
  for (int opcode : {0x06, 0x07, 0x0E, 0x16, 0x17, 0x1E, 0x1F, 0x27, 0x2F, 0x37, 0x3F}) {
    t[opcode] = kInvalid64;
  }
  t[0x0F] = 0;  // escape, handled by the decoder
  for (int opcode : {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0x66, 0x67, 0xF0, 0xF2, 0xF3}) {
    t[opcode] = kPrefix;
  }
  Fill(t, 0x40, 0x5F, 0);  // inc, dec (REX in 64-bit code), push, pop
  t[0x60] = t[0x61] = kInvalid64;
  t[0x62] = kModRm | kInvalid64;  // bound; EVEX, handled by the decoder
  t[0x63] = kModRm;               // arpl; movsxd
  t[0x68] = kImmZ;
  t[0x69] = kModRm | kImmZ;
  t[0x6A] = kImm8;
  t[0x6B] = kModRm | kImm8;
  Fill(t, 0x6C, 0x6F, 0);
  Fill(t, 0x70, 0x7F, kRel8);
  t[0x80] = kModRm | kImm8;
  t[0x81] = kModRm | kImmZ;
  t[0x82] = kModRm | kImm8 | kInvalid64;
  t[0x83] = kModRm | kImm8;
  Fill(t, 0x84, 0x8F, kModRm);
  Fill(t, 0x90, 0x9F, 0);
  t[0x9A] = kFarPtr | kInvalid64;
  Fill(t, 0xA0, 0xA3, kMoffs);
  Fill(t, 0xA4, 0xAF, 0);
  t[0xA8] = kImm8;
  t[0xA9] = kImmZ;
  Fill(t, 0xB0, 0xB7, kImm8);
  Fill(t, 0xB8, 0xBF, kImmV);
  t[0xC0] = t[0xC1] = kModRm | kImm8;
  t[0xC2] = kImm16;
  t[0xC3] = 0;
  t[0xC4] = t[0xC5] = kModRm | kInvalid64;  // les, lds; VEX, handled by the decoder
  t[0xC6] = kModRm | kImm8;
  t[0xC7] = kModRm | kImmZ;
  t[0xC8] = kImm16 | kImm8;
  t[0xC9] = 0;
  t[0xCA] = kImm16;
  t[0xCB] = t[0xCC] = 0;
  t[0xCD] = kImm8;
  t[0xCE] = kInvalid64;
  t[0xCF] = 0;
  Fill(t, 0xD0, 0xD3, kModRm);
  t[0xD4] = t[0xD5] = kImm8 | kInvalid64;
  t[0xD6] = kInvalid;
  t[0xD7] = 0;
  Fill(t, 0xD8, 0xDF, kModRm);  // x87
  Fill(t, 0xE0, 0xE3, kRel8);
  Fill(t, 0xE4, 0xE7, kImm8);
  t[0xE8] = t[0xE9] = kRelZ;
  t[0xEA] = kFarPtr | kInvalid64;
  t[0xEB] = kRel8;
  Fill(t, 0xEC, 0xEF, 0);
  t[0xF1] = t[0xF4] = t[0xF5] = 0;
  t[0xF6] = kModRm | kImm8 | kTestImm;
  t[0xF7] = kModRm | kImmZ | kTestImm;
  Fill(t, 0xF8, 0xFD, 0);
  t[0xFE] = t[0xFF] = kModRm;
  return t;
}

constexpr TOpcodeTable BuildTwoByte() {
  TOpcodeTable t{};
  Fill(t, 0x00, 0xFF, kModRm);
  for (int opcode : {0x04, 0x0A, 0x0C, 0x24, 0x25, 0x26, 0x27, 0x36, 0x39, 0x3B, 0x3C, 0x3D, 0x3E,
                     0x3F, 0x7A, 0x7B, 0xA6, 0xA7}) {
    t[opcode] = kInvalid;
  }
  // syscall, clts, sysret, invd, wbinvd, ud2, femms; wrmsr ... getsec; emms.
  for (int opcode : {0x05, 0x06, 0x07, 0x08, 0x09, 0x0B, 0x0E, 0x77}) {
    t[opcode] = 0;
  }
  Fill(t, 0x30, 0x35, 0);
  t[0x37] = 0;
  t[0x38] = t[0x3A] = 0;     // escapes, handled by the decoder
  t[0x0F] = kModRm | kImm8;  // 3DNow!: the immediate names the operation
  Fill(t, 0x70, 0x73, kModRm | kImm8);
  Fill(t, 0x80, 0x8F, kRelZ);
  t[0xA0] = t[0xA1] = t[0xA2] = 0;  // push fs, pop fs, cpuid
  t[0xA8] = t[0xA9] = t[0xAA] = 0;  // push gs, pop gs, rsm
  t[0xA4] = t[0xAC] = t[0xBA] = kModRm | kImm8;
  t[0xC2] = t[0xC4] = t[0xC5] = t[0xC6] = kModRm | kImm8;
  Fill(t, 0xC8, 0xCF, 0);  // bswap
  return t;
}

constexpr TOpcodeTable kOneByte = BuildOneByte();
constexpr TOpcodeTable kTwoByte = BuildTwoByte();

}  // namespace

const TOpcodeTable& OneByteOpcodes() {
  return kOneByte;
}
const TOpcodeTable& TwoByteOpcodes() {
  return kTwoByte;
}

}  // namespace tessalo::hooking
