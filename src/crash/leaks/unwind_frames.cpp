/*
 * Reads a 64-bit Windows routine's unwind codes to get how many stack bytes its prologue pushes
 * and allocates, following chained entries for up to kMaxChain links. ReturnAddressesOf uses that
 * count to step through a copied stack. It takes a return address, looks up the unwind data of the
 * routine it returns into, and jumps over that routine's frame to the slot holding the next return
 * address. It stops at the first slot that isReturn rejects, at code without unwind data, or at a
 * frame that does not fit in the copy.
 */
#include "crash/leaks/unwind_frames.h"

#include <cstring>

namespace tessalo::leaks {
namespace {

enum TUnwindOp : uint8_t {
  uoPushNonVolatile = 0,
  uoAllocLarge = 1,
  uoAllocSmall = 2,
  uoSetFramePointer = 3,
  uoSaveNonVolatile = 4,
  uoSaveNonVolatileFar = 5,
  uoEpilog = 6,
  uoSpareCode = 7,
  uoSaveXmm128 = 8,
  uoSaveXmm128Far = 9,
  uoPushMachineFrame = 10,
};

constexpr uint8_t kChainedInfo = 0x4;
constexpr int kMaxChain = 8;

template <typename T>
bool ReadAt(std::span<const uint8_t> image, uint64_t offset, T& value) {
  // The check is written so that offset + sizeof(T) is never computed, which keeps a large offset
  // from wrapping around.
  if (offset > image.size() || image.size() - offset < sizeof(T)) {
    return false;
  }
  std::memcpy(&value, image.data() + offset, sizeof(T));
  return true;
}

}  // namespace

std::optional<uint64_t> PrologueStackBytes(std::span<const uint8_t> image, uint32_t unwindRva) {
  uint64_t bytes = 0;
  for (int link = 0; link < kMaxChain; ++link) {
    uint8_t header[4] = {};
    if (!ReadAt(image, unwindRva, header)) {
      return std::nullopt;
    }
    // Byte 0 holds the version in its low three bits and the flags above them; byte 2 counts the
    // 16-bit code slots.
    const uint8_t flags = header[0] >> 3;
    const uint8_t codeCount = header[2];
    const uint64_t codes = uint64_t{unwindRva} + 4;
    for (uint8_t i = 0; i < codeCount;) {
      uint16_t code = 0;
      if (!ReadAt(image, codes + 2 * i, code)) {
        return std::nullopt;
      }
      // Each code's second byte holds the operation in its low four bits and its info in the high
      // four.
      const uint8_t op = (code >> 8) & 0x0F;
      const uint8_t info = code >> 12;
      switch (op) {
        case uoPushNonVolatile:
          bytes += 8;
          i += 1;
          break;
        case uoAllocLarge:
          // With info 0, the next slot holds the size divided by 8; otherwise the next two slots
          // hold the full 32-bit size.
          if (info == 0) {
            uint16_t size = 0;
            if (!ReadAt(image, codes + 2 * (i + 1), size)) {
              return std::nullopt;
            }
            bytes += uint64_t{size} * 8;
            i += 2;
          } else {
            uint32_t size = 0;
            if (!ReadAt(image, codes + 2 * (i + 1), size)) {
              return std::nullopt;
            }
            bytes += size;
            i += 3;
          }
          break;
        case uoAllocSmall:
          // For example, info 3 means 3 * 8 + 8 = 32 bytes.
          bytes += uint64_t{info} * 8 + 8;
          i += 1;
          break;
        // Setting a frame pointer and saving registers into space already allocated do not move
        // the stack pointer, so those codes only advance i.
        case uoSetFramePointer:
          i += 1;
          break;
        case uoSaveNonVolatile:
        case uoEpilog:
        case uoSaveXmm128:
          i += 2;
          break;
        case uoSaveNonVolatileFar:
        case uoSaveXmm128Far:
          i += 3;
          break;
        default:  // a machine frame or a code this reader does not know
          return std::nullopt;
      }
    }
    if ((flags & kChainedInfo) == 0) {
      return bytes;
    }
    // The parent entry follows the codes, which are padded to an even count.
    const uint64_t parent = codes + 2 * ((codeCount + 1) & ~1u);
    uint32_t parentUnwind = 0;
    if (!ReadAt(image, parent + 8, parentUnwind)) {
      return std::nullopt;
    }
    unwindRva = parentUnwind;
  }
  return std::nullopt;
}

std::vector<uint64_t> ReturnAddressesOf(const uint64_t* slots, size_t count,
                                        const TFindUnwindData& findUnwindData,
                                        const std::function<bool(uint64_t)>& isReturn) {
  std::vector<uint64_t> addresses;
  size_t slot = 0;
  while (slot < count && isReturn(slots[slot])) {
    addresses.push_back(slots[slot]);
    const std::optional<TUnwindData> unwind = findUnwindData(slots[slot]);
    if (!unwind) {
      break;
    }
    const std::optional<uint64_t> bytes = PrologueStackBytes(unwind->image, unwind->unwindRva);
    if (!bytes || *bytes % 8 != 0 || *bytes / 8 >= count) {
      break;
    }
    // The return address slot is skipped, then the routine's frame. A slot 0 that returns into a
    // routine that pushed two registers and allocated 40 bytes gives 56 bytes, so the next return
    // address is at slot 0 + 1 + 7 = 8.
    slot += 1 + *bytes / 8;
  }
  return addresses;
}

}  // namespace tessalo::leaks
