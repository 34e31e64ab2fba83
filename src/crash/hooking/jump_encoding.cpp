/*
 * Encodes the jumps and calls that redirect code, and reads and writes the little-endian fields
 * inside them. RelativeJump relies on Displacement32 to decide whether the target is in reach. The
 * absolute forms carry the 8-byte target right after an instruction that reads it RIP-relatively,
 * so they need no reach check.
 */
#include "crash/hooking/jump_encoding.h"

namespace tessalo::hooking {
namespace {

// Keeps decisions made for a block's start valid anywhere inside the block.
constexpr int64_t kNearLimit = (int64_t{1} << 31) - (int64_t{1} << 16);

}  // namespace

bool IsNear(uint64_t from, uint64_t to, TCodeMode mode) {
  if (mode == TCodeMode::Bits32) {
    return true;
  }
  // The unsigned difference, cast to signed, gives a negative distance when the target lies below
  // the source.
  const int64_t distance = static_cast<int64_t>(to - from);
  return distance > -kNearLimit && distance < kNearLimit;
}

std::optional<int32_t> Displacement32(uint64_t instructionEnd, uint64_t target, TCodeMode mode) {
  const uint64_t difference = target - instructionEnd;
  if (mode == TCodeMode::Bits32) {
    // 32-bit addresses wrap modulo 2^32, so every difference fits and this never returns nothing.
    return static_cast<int32_t>(static_cast<uint32_t>(difference));
  }
  const int64_t distance = static_cast<int64_t>(difference);
  if (distance < INT32_MIN || distance > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<int32_t>(distance);
}

std::optional<std::array<uint8_t, kRelativeJumpSize>> RelativeJump(uint64_t address,
                                                                   uint64_t target,
                                                                   TCodeMode mode) {
  // The displacement counts from the end of the 5-byte jump: with the jump at 0x1000 and the
  // target at 0x2000, it is 0x2000 - 0x1005 = 0xFFB.
  auto displacement = Displacement32(address + kRelativeJumpSize, target, mode);
  if (!displacement) {
    return std::nullopt;
  }
  std::array<uint8_t, kRelativeJumpSize> jump{0xE9};
  StoreLittleEndian(&jump[1], static_cast<uint32_t>(*displacement), 4);
  return jump;
}

std::array<uint8_t, kAbsoluteJumpSize> AbsoluteJump(uint64_t target) {
  // Bytes 2 to 5 stay zero, so the jump reads its target from the 8 bytes right after its 6-byte
  // instruction.
  std::array<uint8_t, kAbsoluteJumpSize> jump{0xFF, 0x25};
  StoreLittleEndian(&jump[6], target, 8);
  return jump;
}

std::array<uint8_t, kAbsoluteCallSize> AbsoluteCall(uint64_t target) {
  // call [rip+2]; jmp over the address; the address.
  std::array<uint8_t, kAbsoluteCallSize> call{0xFF, 0x15, 0x02, 0x00, 0x00, 0x00, 0xEB, 0x08};
  StoreLittleEndian(&call[8], target, 8);
  return call;
}

void StoreLittleEndian(uint8_t* destination, uint64_t value, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    destination[i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

int64_t LoadSignedLittleEndian(const uint8_t* source, size_t size) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) {
    value |= uint64_t{source[i]} << (8 * i);
  }
  const unsigned unusedBits = 64 - 8 * static_cast<unsigned>(size);
  // Shifting left puts the top byte's sign bit at bit 63, and the arithmetic shift right spreads
  // it: for size 1 and byte 0xFE the result is -2.
  return static_cast<int64_t>(value << unusedBits) >> unusedBits;
}

}  // namespace tessalo::hooking
