#include "crash/leaks/win32/leak_detection.h"

#include <windows.h>

#include <malloc.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/errors.h"
#include "crash/debuginfo/embedded/win32/fldata_resource.h"
#include "crash/leaks/leak_switches.h"
#include "crash/leaks/win32/block_stacks.h"
#include "crash/leaks/win32/leak_report.h"
#include "crash/leaks/win32/shared_manager.h"
#include "crash/modules/win32/current_faultlog_options.h"

namespace tessalo::leaks {
namespace {

// The process's state of leak detection. Plain data that needs no constructor: the
// allocation functions may run before any static object of the program is built.
struct TDetectionState {
  TLeakManagerRecord ownRecord;
  TLeakManagerRecord* manager = nullptr;  // own or another module's; null: detection off
  bool ownsManager = false;
  std::atomic<bool> tracking{false};  // new blocks get a header and join the list
  HMODULE module = nullptr;
  // The blocks the end-of-program report freed: a later free of one of them is let
  // through untouched. Kept to the end of the process.
  std::atomic<const std::vector<uint64_t>*> freedLeaks{nullptr};
};

constinit TDetectionState gState;
constinit TAllocatedBlocks gBlocks;

TDetectionState& State() {
  return gState;
}

void* PlainAllocate(size_t size, size_t alignment) {
  if (alignment <= kDefaultAlignment) {
    return std::malloc(size == 0 ? 1 : size);
  }
  return _aligned_malloc(size == 0 ? 1 : size, alignment);
}

void PlainRelease(void* user, size_t alignment) {
  if (alignment <= kDefaultAlignment) {
    std::free(user);
  } else {
    _aligned_free(user);
  }
}

std::string ErrorText(size_t index) {
  try {
    return FaultlogOptionsOfCode(reinterpret_cast<const void*>(&Release)).Data().texts[index];
  } catch (const std::exception&) {
    return DefaultCustomizedTexts()[index];
  }
}

void* TrackedAllocate(size_t size, size_t alignment, const uint64_t* returnSlot,
                      const uint64_t* framePointer) {
  const std::optional<size_t> bytes = UnderlyingSize(size, alignment);
  if (!bytes) {
    return nullptr;
  }
  void* underlying = std::malloc(*bytes);
  if (underlying == nullptr) {
    return nullptr;
  }
  TBlockHeader* header = PlaceBlock(underlying, size, alignment);
  CaptureStacks(*header, returnSlot, framePointer);
  gBlocks.Link(header, reinterpret_cast<uintptr_t>(&header));
  return UserOf(header);
}

bool FreedByTheReport(const void* user) {
  const std::vector<uint64_t>* freed = State().freedLeaks.load(std::memory_order_acquire);
  return freed != nullptr &&
         std::binary_search(freed->begin(), freed->end(), reinterpret_cast<uint64_t>(user));
}

void OwnRelease(void* user, size_t alignment) {
  if (FreedByTheReport(user)) {
    return;
  }
  if (!CarriesGuard(user)) {
    PlainRelease(user, alignment);
    return;
  }
  TBlockHeader* header = HeaderOf(user);
  const bool raise = (State().manager->flags & leak_flags::kRaiseErrors) != 0;
  if (header->state == bsFreed) {
    // Freeing it again would damage the allocator: the block stays as it is.
    if (raise) {
      throw EMultiFree(ErrorText(154));
    }
    return;
  }
  header->state = bsFreed;
  gBlocks.Unlink(header);
  const bool overrun = !FooterIntact(header);
  std::free(UnderlyingOf(header));
  if (overrun && raise) {
    throw EMemoryOverrun(ErrorText(155));
  }
}

}  // namespace

void* Allocate(size_t size, size_t alignment, const uint64_t* frame) {
  TLeakManagerRecord* manager = State().manager;
  if (manager == nullptr) {
    return PlainAllocate(size, alignment);
  }
  return manager->allocate(size, alignment, frame);
}

void Release(void* user, size_t alignment) {
  if (user == nullptr) {
    return;
  }
  TLeakManagerRecord* manager = State().manager;
  if (manager == nullptr) {
    // Blocks made while detection was on still carry their header.
    if (CarriesGuard(user)) {
      std::free(UnderlyingOf(HeaderOf(user)));
    } else {
      PlainRelease(user, alignment);
    }
    return;
  }
  manager->release(user, alignment);
}

namespace {

void* OwnAllocate(size_t size, size_t alignment, const uint64_t* frame) {
  if (!State().tracking.load(std::memory_order_relaxed)) {
    return PlainAllocate(size, alignment);
  }
  return TrackedAllocate(size, alignment, frame + 1, frame);
}

}  // namespace

bool DetectionOn() {
  return State().manager != nullptr;
}

uint8_t LeakFlags() {
  return State().manager != nullptr ? State().manager->flags : 0;
}

TAllocatedBlocks& AllocatedBlocks() {
  return gBlocks;
}

void StartLeakDetection() {
  TDetectionState& state = State();
  if (state.manager != nullptr) {
    return;
  }
  HMODULE self = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&StartLeakDetection), &self);
  state.module = self;
  const std::optional<TLeakSwitches> switches = ReadLeakSwitches(FlDataResourceOf(self));
  if (!switches) {
    return;
  }
  if (TLeakManagerRecord* shared = FindSharedManager(self)) {
    if (switches->useHostSwitches || (switches->flags & leak_flags::kDetectionOn) != 0) {
      state.manager = shared;
    }
    return;
  }
  if ((switches->flags & leak_flags::kDetectionOn) == 0) {
    return;
  }
  state.ownRecord.allocate = OwnAllocate;
  state.ownRecord.release = OwnRelease;
  state.ownRecord.flags = switches->flags;
  state.ownsManager = RegisterSharedManager(self, &state.ownRecord);
  state.tracking.store(true);
  state.manager = &state.ownRecord;
  // Registered before any static object of the program is built, so it runs after the
  // last of their destructors and after the framework's finalisation.
  std::atexit(FinishLeakDetection);
}

void FinishLeakDetection() {
  TDetectionState& state = State();
  if (!state.ownsManager || !state.tracking.load()) {
    return;
  }
  // The report's own allocations are plain ones from here on.
  state.tracking.store(false);
  std::vector<uint64_t> freed = ReportLeaks(gBlocks, state.ownRecord.flags, state.module);
  if (!freed.empty()) {
    state.freedLeaks.store(new std::vector<uint64_t>(std::move(freed)), std::memory_order_release);
  }
  UnregisterSharedManager(state.module);
}

}  // namespace tessalo::leaks
