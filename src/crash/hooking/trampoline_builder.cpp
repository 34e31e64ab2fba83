/*
 * Copies the instructions that cover the first bytesToCover bytes of a routine into a buffer meant
 * for trampolineAddress, rewriting each relative reference so that it still reaches its old
 * target. BuildTrampoline works in three passes: DecodeCovered splits the covered bytes into whole
 * instructions, Classify picks a TMoveKind and a new size for each one, and then offsets are laid
 * out and the bytes are emitted. The TMovedInstruction records carry results from pass to pass.
 * The jump size that JumpSizeTo reserves during layout has to match what EmitJump later writes.
 */
#include "crash/hooking/trampoline_builder.h"

#include <algorithm>
#include <cstring>

#include "crash/hooking/jump_encoding.h"

namespace tessalo::hooking {
namespace {

// How a moved instruction is rewritten. Copy keeps its bytes unchanged, and RipRelative re-aims
// only its displacement field.
enum class TMoveKind {
  Copy,
  InternalBranch,  // to another moved instruction
  ShortToStub,     // short branch aimed at an appended jump
  Near32,          // 32-bit branch aimed at its target directly
  Near32ToStub,    // two-byte conditional jump aimed at an appended jump
  AbsoluteJump,    // E9 rewritten as an absolute jump
  AbsoluteCall,    // E8 rewritten as an absolute call
  RipRelative,
};

struct TMovedInstruction {
  size_t oldOffset = 0;
  TDecodedInstruction decoded;
  TMoveKind kind = TMoveKind::Copy;
  uint64_t target = 0;  // branch target, or the address a RIP-relative operand names
  // Set by the layout pass in BuildTrampoline. Together with stubOffset, it is measured from the
  // trampoline's start.
  size_t newOffset = 0;
  size_t newSize = 0;
  // Where the appended jump for ShortToStub or Near32ToStub lies; other kinds leave it unused.
  size_t stubOffset = 0;
};

// True only for unconditional exits: the returns, E9, EB, and FF with a reg field of 4 or 5
// (indirect jmp). Calls and conditional jumps fall through, so they do not count.
bool EndsControlFlow(const TDecodedInstruction& instruction) {
  if (instruction.map != TOpcodeMap::OneByte) {
    return false;
  }
  switch (instruction.opcode) {
    case 0xC2:
    case 0xC3:
    case 0xCA:
    case 0xCB:
    case 0xE9:
    case 0xEB:
      return true;
    case 0xFF: {
      const uint8_t reg = (instruction.modRm >> 3) & 7;
      return reg == 4 || reg == 5;
    }
    default:
      return false;
  }
}

// Padding that compilers put between routines: int3, nop and the long nops.
bool IsPadding(const TDecodedInstruction& instruction) {
  if (instruction.map == TOpcodeMap::OneByte) {
    return instruction.opcode == 0xCC || instruction.opcode == 0x90;
  }
  return instruction.map == TOpcodeMap::TwoByte && instruction.opcode == 0x1F;
}

std::optional<std::vector<TMovedInstruction>> DecodeCovered(const TTrampolineRequest& request) {
  std::vector<TMovedInstruction> moved;
  size_t offset = 0;
  bool flowEnded = false;
  while (offset < request.bytesToCover) {
    auto decoded = DecodeInstruction(request.code.subspan(offset), request.mode);
    // Once flow has ended, only int3 or nop padding may fill the rest of the covered bytes; any
    // other instruction there makes the move fail.
    if (!decoded || (flowEnded && !IsPadding(*decoded))) {
      return std::nullopt;
    }
    flowEnded = flowEnded || EndsControlFlow(*decoded);
    moved.push_back({offset, *decoded});
    // The last instruction may reach past bytesToCover; the loop stops only on an instruction
    // boundary.
    offset += decoded->length;
  }
  return moved;
}

uint64_t Wrap(uint64_t address, TCodeMode mode) {
  // Reduces to 32 bits the way the processor does: 0xFFFFFFF0 + 0x20 becomes 0x10.
  return mode == TCodeMode::Bits32 ? address & 0xFFFFFFFFu : address;
}

uint64_t OldEnd(const TTrampolineRequest& request, const TMovedInstruction& instruction) {
  return request.routineAddress + instruction.oldOffset + instruction.decoded.length;
}

// Decides how each instruction moves and how large it becomes.
bool Classify(const TTrampolineRequest& request, size_t covered,
              std::vector<TMovedInstruction>& moved) {
  const uint64_t routine = request.routineAddress;
  for (TMovedInstruction& instruction : moved) {
    const TDecodedInstruction& decoded = instruction.decoded;
    instruction.newSize = decoded.length;
    if (decoded.relativeBranch) {
      if (decoded.immediateSize != 1 && decoded.immediateSize != 4) {
        return false;  // a 16-bit displacement would cut the instruction pointer
      }
      const int64_t displacement = LoadSignedLittleEndian(
          request.code.data() + instruction.oldOffset + decoded.immediateOffset,
          decoded.immediateSize);
      // The target counts from the end of the original instruction: a 2-byte 74 05 at routine+0
      // aims at routine+7.
      instruction.target =
          Wrap(OldEnd(request, instruction) + static_cast<uint64_t>(displacement), request.mode);
      const uint64_t offsetInRoutine = Wrap(instruction.target - routine, request.mode);
      // Wrapping turns a target below the routine into a huge offset, so only targets inside the
      // covered bytes get here. With covered at 5, the 74 05 above (offset 7) does not, and it
      // becomes ShortToStub.
      if (offsetInRoutine < covered) {
        const bool startsInstruction = std::any_of(
            moved.begin(), moved.end(),
            [&](const TMovedInstruction& other) { return other.oldOffset == offsetInRoutine; });
        if (!startsInstruction) {
          return false;
        }
        instruction.kind = TMoveKind::InternalBranch;
      } else if (decoded.immediateSize == 1) {
        instruction.kind = TMoveKind::ShortToStub;
      } else if (IsNear(request.trampolineAddress, instruction.target, request.mode)) {
        instruction.kind = TMoveKind::Near32;
      } else if (decoded.map == TOpcodeMap::TwoByte) {
        instruction.kind = TMoveKind::Near32ToStub;
      } else if (decoded.opcode == 0xE9) {
        instruction.kind = TMoveKind::AbsoluteJump;
        instruction.newSize = kAbsoluteJumpSize;
      } else {
        // In the one-byte map, the only 32-bit branch left is E8, the call.
        instruction.kind = TMoveKind::AbsoluteCall;
        instruction.newSize = kAbsoluteCallSize;
      }
    } else if (decoded.ripRelative) {
      if (decoded.addressSizePrefix) {
        return false;  // EIP-relative: the trampoline may lie above 4 GiB
      }
      instruction.kind = TMoveKind::RipRelative;
      const int64_t displacement = LoadSignedLittleEndian(
          request.code.data() + instruction.oldOffset + decoded.displacementOffset, 4);
      // This is the absolute address the operand named before the move; emission re-derives the
      // displacement from the new position.
      instruction.target = OldEnd(request, instruction) + static_cast<uint64_t>(displacement);
    }
  }
  return true;
}

size_t JumpSizeTo(const TTrampolineRequest& request, uint64_t target) {
  // Must agree with EmitJump: both choose the 5-byte form only when IsNear holds from the
  // trampoline's start.
  return IsNear(request.trampolineAddress, target, request.mode) ? kRelativeJumpSize
                                                                 : kAbsoluteJumpSize;
}

void EmitJump(const TTrampolineRequest& request, std::vector<uint8_t>& code, size_t offset,
              uint64_t target) {
  const uint64_t address = request.trampolineAddress + offset;
  if (auto jump = RelativeJump(address, target, request.mode);
      jump && IsNear(request.trampolineAddress, target, request.mode)) {
    std::copy(jump->begin(), jump->end(), code.begin() + offset);
  } else {
    auto absolute = AbsoluteJump(target);
    std::copy(absolute.begin(), absolute.end(), code.begin() + offset);
  }
}

bool StoreDisplacement(uint8_t* field, size_t size, int64_t value) {
  // The size here is 1 or 4. A short displacement pushed outside -128..127 by grown instructions
  // fails, and the whole build is abandoned.
  if (size == 1 ? (value < INT8_MIN || value > INT8_MAX)
                : (value < INT32_MIN || value > INT32_MAX)) {
    return false;
  }
  StoreLittleEndian(field, static_cast<uint64_t>(value), size);
  return true;
}

}  // namespace

std::optional<TTrampoline> BuildTrampoline(const TTrampolineRequest& request) {
  auto moved = DecodeCovered(request);
  if (!moved || moved->empty()) {
    return std::nullopt;
  }
  // Covered bytes end on an instruction boundary, so they may exceed bytesToCover: a request for 5
  // over instructions of 1, 3 and 4 bytes gives 8.
  const size_t covered = moved->back().oldOffset + moved->back().decoded.length;
  if (!Classify(request, covered, *moved)) {
    return std::nullopt;
  }

  // Layout pass: moved instructions back to back at their new sizes, then the jump back, then
  // stubs in instruction order.
  size_t offset = 0;
  for (TMovedInstruction& instruction : *moved) {
    instruction.newOffset = offset;
    offset += instruction.newSize;
  }
  const size_t jumpBackOffset = offset;
  const uint64_t continuation = Wrap(request.routineAddress + covered, request.mode);
  offset += JumpSizeTo(request, continuation);
  for (TMovedInstruction& instruction : *moved) {
    if (instruction.kind == TMoveKind::ShortToStub) {
      instruction.stubOffset = offset;
      offset += JumpSizeTo(request, instruction.target);
    } else if (instruction.kind == TMoveKind::Near32ToStub) {
      instruction.stubOffset = offset;
      offset += kAbsoluteJumpSize;
    }
  }
  // The size is checked before anything is written, so an oversized plan yields nothing.
  if (offset > kMaxTrampolineSize) {
    return std::nullopt;
  }

  TTrampoline trampoline;
  trampoline.coveredLength = covered;
  // Every reserved byte is overwritten below; any byte left unwritten would trap as int3.
  trampoline.code.assign(offset, 0xCC);
  std::vector<uint8_t>& code = trampoline.code;
  for (const TMovedInstruction& instruction : *moved) {
    const TDecodedInstruction& decoded = instruction.decoded;
    uint8_t* out = code.data() + instruction.newOffset;
    // Copied instructions keep their length, so their end is newOffset plus the old length. The
    // two absolute kinds leave the loop before these values are used.
    const uint64_t newEnd = request.trampolineAddress + instruction.newOffset + decoded.length;
    const int64_t endOffset = static_cast<int64_t>(instruction.newOffset + decoded.length);
    if (instruction.kind == TMoveKind::AbsoluteJump) {
      auto jump = AbsoluteJump(instruction.target);
      std::memcpy(out, jump.data(), jump.size());
      continue;
    }
    if (instruction.kind == TMoveKind::AbsoluteCall) {
      auto call = AbsoluteCall(instruction.target);
      std::memcpy(out, call.data(), call.size());
      continue;
    }
    // The original bytes carry over the prefixes, opcode and operands; only the branch field or
    // displacement field is patched afterwards.
    std::memcpy(out, request.code.data() + instruction.oldOffset, decoded.length);
    uint8_t* branchField = out + decoded.immediateOffset;
    bool stored = true;
    switch (instruction.kind) {
      case TMoveKind::InternalBranch: {
        // Classify confirmed that an instruction starts at this offset, so the search finds one.
        const size_t targetOffset = Wrap(instruction.target - request.routineAddress, request.mode);
        const auto& targetInstruction = *std::find_if(
            moved->begin(), moved->end(),
            [&](const TMovedInstruction& other) { return other.oldOffset == targetOffset; });
        // Example: a short jump at new offset 0 aiming at an instruction now at offset 4 stores 4
        // - 2 = 2.
        stored = StoreDisplacement(branchField, decoded.immediateSize,
                                   static_cast<int64_t>(targetInstruction.newOffset) - endOffset);
        break;
      }
      case TMoveKind::ShortToStub:
      case TMoveKind::Near32ToStub:
        stored = StoreDisplacement(branchField, decoded.immediateSize,
                                   static_cast<int64_t>(instruction.stubOffset) - endOffset);
        break;
      case TMoveKind::Near32:
      case TMoveKind::RipRelative: {
        // The end stays newEnd because the instruction keeps its size. A target beyond the 32-bit
        // range from its new position makes the build fail here.
        auto displacement = Displacement32(newEnd, instruction.target, request.mode);
        uint8_t* field =
            instruction.kind == TMoveKind::Near32 ? branchField : out + decoded.displacementOffset;
        stored = displacement && StoreDisplacement(field, 4, *displacement);
        break;
      }
      default:
        break;
    }
    if (!stored) {
      return std::nullopt;
    }
    // The stub is written once the branch points at it. ShortToStub may use a 5-byte jump, while
    // Near32ToStub always gets the absolute form reserved for it.
    if (instruction.kind == TMoveKind::ShortToStub) {
      EmitJump(request, code, instruction.stubOffset, instruction.target);
    } else if (instruction.kind == TMoveKind::Near32ToStub) {
      auto jump = AbsoluteJump(instruction.target);
      std::memcpy(code.data() + instruction.stubOffset, jump.data(), jump.size());
    }
  }
  // The jump back to the uncovered rest of the routine fills the slot reserved just before the
  // stubs.
  EmitJump(request, code, jumpBackOffset, continuation);
  return trampoline;
}

}  // namespace tessalo::hooking
