/*
 * Scans a stack slot by slot for values that lie just past a recognised call instruction and adds
 * a located entry for each, after an optional start address. TStackWalker holds the list, memory,
 * module directory and parameters of one walk, with counters for skip and maximum and a cache of
 * located addresses. Walk runs the scan and then the clean-up over the entries the walk added.
 * FollowJumpStubs follows import stubs so that a direct call's target can be entered as the
 * routine it reaches.
 */
#include "crash/stack/stack_walk.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "crash/debuginfo/lookup/locate_address.h"
#include "crash/stack/call_forms.h"
#include "crash/stack/stack_cleanup.h"

namespace tessalo {
namespace {

using hooking::TCodeMode;

size_t SlotSize(TCodeMode mode) {
  return mode == TCodeMode::Bits64 ? 8 : 4;
}

constexpr int kMaxStubHops = 8;

std::optional<uint64_t> ReadPointer(TStackMemory& memory, uint64_t address, TCodeMode mode) {
  uint64_t value = 0;
  size_t size = SlotSize(mode);
  // A pointer is read only when all of its bytes are readable; a short read gives no value.
  if (memory.ReadableBytes(address, size) != size || !memory.Read(address, &value, size)) {
    return std::nullopt;
  }
  return value;  // little-endian: a 4-byte pointer fills the low half
}

class TStackWalker {
 public:
  TStackWalker(TFaultStackList& list, TStackMemory& memory, TModuleDirectory& modules,
               const TStackWalkParameters& parameters)
      : list_(list), memory_(memory), modules_(modules), parameters_(parameters) {}

  void Walk() {
    // The walk's first index, so the clean-up starts at the entries this walk adds.
    const size_t first = list_.Count();
    if (parameters_.startAddress) {
      // The start address is entered with isStart 1 and needs no call instruction before it.
      AddEntry(*parameters_.startAddress, 1);
    }
    ScanStack();
    CleanUpWalk(list_, first);
  }

 private:
  void ScanStack() {
    const size_t slot = SlotSize(parameters_.codeMode);
    const uint64_t begin = parameters_.stackBegin;
    if (parameters_.stackEnd <= begin) {
      return;
    }
    // The scan is cut to kMaxScannedStack bytes: a 1 MB stack is read for its first 102400 bytes
    // only.
    const uint64_t end = begin + std::min(parameters_.stackEnd - begin, kMaxScannedStack);
    // Sized for 8-byte slots, so 100 slots of either width fit.
    std::array<uint8_t, kSlotsPerBlock * 8> block{};
    uint64_t position = begin;
    while (end - position >= slot && !list_.IsFull()) {
      size_t blockBytes =
          static_cast<size_t>(std::min<uint64_t>(kSlotsPerBlock * slot, end - position));
      // A trailing part of a slot is dropped: with 8-byte slots and 20 bytes left, 16 are read,
      // and the loop then ends.
      blockBytes -= blockBytes % slot;
      if (memory_.ReadableBytes(position, blockBytes) != blockBytes ||
          !memory_.Read(position, block.data(), blockBytes)) {
        // Not readable as a whole: this one slot alone, or skip it.
        blockBytes = slot;
        if (memory_.ReadableBytes(position, slot) != slot ||
            !memory_.Read(position, block.data(), slot)) {
          position += slot;
          continue;
        }
      }
      for (size_t offset = 0; offset < blockBytes; offset += slot) {
        uint64_t value = 0;
        std::memcpy(&value, block.data() + offset, slot);
        if (!ExamineSlot(value)) {
          break;  // a fault ends the block
        }
      }
      // Position also moves by the whole block after a break, so the slots left in a block whose
      // code read faulted are never examined.
      position += blockBytes;
    }
  }

  // False when reading the code before the value faulted.
  bool ExamineSlot(uint64_t value) {
    const size_t window = CallWindow(parameters_.codeMode);
    // A value below the window size cannot have a call before it, and this check also keeps value
    // - window from wrapping.
    if (value < window) {
      return true;
    }
    std::array<uint8_t, kCallWindow64> before{};
    // A window that is not wholly readable just means there is no code there; a read that fails
    // after this check counts as a fault.
    if (memory_.ReadableBytes(value - window, window) != window) {
      return true;
    }
    if (!memory_.Read(value - window, before.data(), window)) {
      return false;
    }
    auto form = RecognizeCall({before.data(), window}, value, parameters_.codeMode);
    if (!form) {
      return true;
    }
    // The entry is the call's own address: a return address of 0x1005 after a 5-byte E8 call gives
    // 0x1000.
    const uint64_t call = value - form->length;
    switch (form->kind) {
      case TCallKind::Direct:
        // The target of a direct call, and the pointer of a memory-pointer call, must be readable,
        // or the value is taken for data.
        if (memory_.ReadableBytes(form->target, 1) != 1) {
          return true;
        }
        if (parameters_.followThunks) {
          AddCallTarget(form->target);
        }
        break;
      case TCallKind::MemoryPointer: {
        const size_t size = SlotSize(parameters_.codeMode);
        if (memory_.ReadableBytes(form->target, size) != size) {
          return true;
        }
        break;
      }
      // Register calls have no target to check and are accepted once recognised.
      case TCallKind::Register:
        break;
    }
    AddEntry(call, 0);
    return true;
  }

  // The routine a direct call entered, so that the clean-up can link it to its frame.
  void AddCallTarget(uint64_t target) {
    uint64_t code = FollowJumpStubs(memory_, target, parameters_.codeMode);
    uint8_t first = 0;
    // The reached code is entered only when five bytes of it are readable and its first byte is
    // not another E8 call.
    if (memory_.ReadableBytes(code, 5) == 5 && memory_.Read(code, &first, 1) && first != 0xE8) {
      AddEntry(code, 0);
    }
  }

  void AddEntry(uint64_t address, uint8_t isStart) {
    if (list_.IsFull()) {
      return;
    }
    TFaultStackEntry entry;
    if (parameters_.useDebugInfo) {
      // Recursion repeats return addresses: each is located once per walk.
      auto [known, added] = located_.try_emplace(address);
      // Only the first sighting of an address runs LocateAddress; later ones copy the cached entry
      // and set isStart afresh.
      if (added) {
        LocateAddress(modules_, address, parameters_.threadId, known->second, parameters_.running,
                      0);
      }
      entry = known->second;
      entry.isStart = isStart;
    } else {
      // Without debug info the entry names only the module listed for the address.
      entry.detail = TLocationDetail::Module;
      entry.address = address;
      entry.threadId = parameters_.threadId;
      entry.running = parameters_.running;
      entry.isStart = isStart;
      entry.module = modules_.ListedModuleOfAddress(address);
    }
    const unsigned level = static_cast<unsigned>(entry.detail);
    // acceptedLevels has one bit per detail level, and a level above 7 or an unset bit drops the
    // entry: kReportLevels 0x1F passes levels 0 to 4.
    if (level > 7 || (parameters_.acceptedLevels & (1u << level)) == 0) {
      return;
    }
    // With skip >= 0 the first skip accepted entries are dropped and at most maximum are kept
    // after them: skip 2 and maximum 3 keep the 3rd to 5th accepted entries.
    if (parameters_.skip >= 0) {
      const bool keep = accepted_ >= parameters_.skip && kept_ < parameters_.maximum;
      ++accepted_;
      if (!keep) {
        return;
      }
      ++kept_;
    }
    list_.Add(std::move(entry));
  }

  TFaultStackList& list_;
  TStackMemory& memory_;
  TModuleDirectory& modules_;
  const TStackWalkParameters& parameters_;
  int accepted_ = 0;
  int kept_ = 0;
  std::unordered_map<uint64_t, TFaultStackEntry> located_;
};

}  // namespace

uint64_t FollowJumpStubs(TStackMemory& memory, uint64_t target, TCodeMode mode) {
  // At most kMaxStubHops jumps are followed, which also ends chains of stubs that point at one
  // another.
  for (int hop = 0; hop < kMaxStubHops; ++hop) {
    std::array<uint8_t, 7> code{};
    if (memory.ReadableBytes(target, code.size()) != code.size() ||
        !memory.Read(target, code.data(), code.size())) {
      return target;
    }
    // jmp [pointer]: absolute in 32-bit code, rip-relative (optionally REX.W) in 64-bit.
    const size_t rex = mode == TCodeMode::Bits64 && code[0] == 0x48 ? 1 : 0;
    if (code[rex] != 0xFF || code[rex + 1] != 0x25) {
      return target;
    }
    int32_t displacement = 0;
    std::memcpy(&displacement, code.data() + rex + 2, 4);
    // In 64-bit code the pointer is relative to the end of the instruction, 6 bytes past target (7
    // with the prefix): a stub at 0x1000 with displacement 0x20 reads its pointer at 0x1026. In
    // 32-bit code the displacement is the pointer's absolute address.
    const uint64_t pointer = mode == TCodeMode::Bits64
                                 ? target + rex + 6 + static_cast<int64_t>(displacement)
                                 : static_cast<uint32_t>(displacement);
    std::optional<uint64_t> next = ReadPointer(memory, pointer, mode);
    // Stops at an unreadable pointer, or at one that points back at the stub itself.
    if (!next || *next == target) {
      return target;
    }
    target = *next;
  }
  // After eight hops the last target reached is returned, whether it is a stub or not.
  return target;
}

void WalkStack(TFaultStackList& list, TStackMemory& memory, TModuleDirectory& modules,
               const TStackWalkParameters& parameters) {
  TStackWalker(list, memory, modules, parameters).Walk();
}

}  // namespace tessalo
