/*
 * Redirects a routine by overwriting its start with a jump, and keeps a trampoline built from the
 * moved instructions so the original can still be called. Hook resolves an import jump stub, gets
 * a block near the routine or else anywhere, and writes an absolute-jump relay to the new routine
 * at the block's start with the trampoline after it. It makes the block executable and only then
 * patches the routine. Each record keeps the overwritten bytes and owns its block.
 */
#include "crash/hooking/win32/patched_routines.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "crash/hooking/hook_errors.h"
#include "crash/hooking/jump_encoding.h"
#include "crash/hooking/trampoline_builder.h"
#include "crash/hooking/win32/code_memory.h"

namespace tessalo::hooking {
namespace {

// The relay (an absolute jump to the new routine) comes first, the trampoline after it.
constexpr size_t kRelaySize = 16;
constexpr size_t kBlockSize = kRelaySize + kMaxTrampolineSize;
// More than any run of moved instructions can span.
constexpr size_t kMaxBytesRead = 64;

}  // namespace

const void* ResolveJumpStub(const void* routine) {
  const auto* code = static_cast<const uint8_t*>(routine);
  if (!code || !IsReadable(code, 7)) {
    return routine;
  }
  // An optional REX.W prefix shifts the opcode by one byte.
  const size_t rex = code[0] == 0x48 ? 1 : 0;  // jmp qword ptr, as some linkers write it
  if (code[rex] != 0xFF || code[rex + 1] != 0x25) {
    return routine;
  }
  int32_t displacement = 0;
  std::memcpy(&displacement, code + rex + 2, sizeof displacement);
  // The displacement counts from the end of the 6- or 7-byte instruction: a stub at 0x1000 with no
  // prefix and displacement 0x20 reads its target from 0x1026.
  const uint8_t* slot = code + rex + 6 + displacement;
  if (!IsReadable(slot, sizeof(void*))) {
    return routine;
  }
  const void* target = nullptr;
  std::memcpy(&target, slot, sizeof target);
  return target ? target : routine;
}

TPatchedRoutines::~TPatchedRoutines() {
  UnhookAll();
}

void* TPatchedRoutines::Hook(const void* requested, const void* newRoutine,
                             const std::string& name) {
  if (!requested) {
    throw EProcNull(name);
  }
  void* routine = const_cast<void*>(ResolveJumpStub(requested));
  // A match on either the resolved routine or the named stub counts as already hooked, so two
  // stubs of one routine share one trampoline.
  auto existing = std::find_if(routines_.begin(), routines_.end(), [&](const TPatchedRoutine& r) {
    return r.routine == routine || r.requested == requested;
  });
  if (existing != routines_.end()) {
    return existing->trampoline;
  }

  TExecutableBlock block = TExecutableBlock::AllocateNear(routine, kBlockSize);
  const bool blockIsNear = static_cast<bool>(block);
  if (!blockIsNear) {
    block = TExecutableBlock::Allocate(kBlockSize);
  }
  if (!block) {
    throw EHookingError(name);
  }
  const auto* routineBytes = static_cast<const uint8_t*>(routine);
  TTrampolineRequest request;
  request.code = std::span(routineBytes, ReadableBytesAt(routine, kMaxBytesRead));
  request.routineAddress = reinterpret_cast<uintptr_t>(routine);
  request.trampolineAddress = block.Address() + kRelaySize;
  // A near block needs only the relative jump overwritten; with a far block the absolute jump
  // itself must fit at the routine.
  request.bytesToCover = blockIsNear ? kRelativeJumpSize : kAbsoluteJumpSize;
  request.mode = TCodeMode::Bits64;
  auto trampoline = BuildTrampoline(request);
  if (!trampoline) {
    throw EHookingError(name);
  }

  const auto relay = AbsoluteJump(reinterpret_cast<uintptr_t>(newRoutine));
  std::memcpy(block.Data(), relay.data(), relay.size());
  std::memcpy(block.Data() + kRelaySize, trampoline->code.data(), trampoline->code.size());
  // The routine is left untouched until relay and trampoline are finished and executable.
  if (!block.MakeExecutable()) {
    throw EHookingError(name);
  }

  std::vector<uint8_t> patch;
  if (blockIsNear) {
    auto jump = RelativeJump(request.routineAddress, block.Address(), TCodeMode::Bits64);
    if (!jump) {
      throw EHookingError(name);
    }
    patch.assign(jump->begin(), jump->end());
  } else {
    // Without a near block the routine jumps straight to the new routine, using the same absolute
    // jump as the relay.
    patch.assign(relay.begin(), relay.end());
  }
  TPatchedRoutine record;
  record.requested = requested;
  record.routine = routine;
  record.trampoline = block.Data() + kRelaySize;
  record.trampolineSize = trampoline->code.size();
  record.savedBytes.assign(routineBytes, routineBytes + trampoline->coveredLength);
  // A failed write throws before the block moves into the record, so the block is freed during
  // unwinding.
  if (!WriteCodeMemory(routine, patch.data(), patch.size())) {
    throw EHookingError(name);
  }
  record.block = std::move(block);
  routines_.push_back(std::move(record));
  return routines_.back().trampoline;
}

bool TPatchedRoutines::Unhook(const void* routineOrTrampoline) {
  auto found = std::find_if(routines_.begin(), routines_.end(), [&](const TPatchedRoutine& r) {
    return r.routine == routineOrTrampoline || r.requested == routineOrTrampoline ||
           r.trampoline == routineOrTrampoline;
  });
  if (found == routines_.end()) {
    return false;
  }
  const bool restored =
      WriteCodeMemory(found->routine, found->savedBytes.data(), found->savedBytes.size());
  if (restored) {
    routines_.erase(found);  // frees the trampoline
  }
  return restored;
}

void TPatchedRoutines::UnhookAll() {
  while (!routines_.empty()) {
    TPatchedRoutine& last = routines_.back();
    if (!WriteCodeMemory(last.routine, last.savedBytes.data(), last.savedBytes.size())) {
      // A routine whose bytes could not be restored still jumps into the block, so its memory is
      // kept.
      last.block.Abandon();
    }
    routines_.pop_back();
  }
}

}  // namespace tessalo::hooking
