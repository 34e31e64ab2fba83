// The global allocation functions of C++, in all their forms, replaced so that every
// block of the program goes through leak detection. Each one keeps a frame of its own:
// its return slot and saved frame pointer start the block's stacks.
#include <cstddef>
#include <cstdint>
#include <new>

#include "crash/leaks/win32/leak_detection.h"

namespace {

using tessalo::leaks::Allocate;
using tessalo::leaks::Release;

inline const uint64_t* ThisFrame(void* frame) {
  return static_cast<const uint64_t*>(frame);
}

inline size_t AlignmentOf(std::align_val_t alignment) {
  const auto value = static_cast<size_t>(alignment);
  return value < 16 ? 16 : value;
}

// Throwing allocation: the new handler gets its chance, as the C++ run-time promises.
void* AllocateOrThrow(size_t size, size_t alignment, const uint64_t* frame) {
  for (;;) {
    if (void* block = Allocate(size, alignment, frame)) {
      return block;
    }
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      throw std::bad_alloc();
    }
    handler();
  }
}

void* AllocateOrNull(size_t size, size_t alignment, const uint64_t* frame) noexcept {
  try {
    return AllocateOrThrow(size, alignment, frame);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

#define TESSALO_FRAME ThisFrame(__builtin_frame_address(0))

void* operator new(size_t size) {
  return AllocateOrThrow(size, 16, TESSALO_FRAME);
}
void* operator new[](size_t size) {
  return AllocateOrThrow(size, 16, TESSALO_FRAME);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, 16, TESSALO_FRAME);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, 16, TESSALO_FRAME);
}
void* operator new(size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, AlignmentOf(alignment), TESSALO_FRAME);
}
void* operator new[](size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, AlignmentOf(alignment), TESSALO_FRAME);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, AlignmentOf(alignment), TESSALO_FRAME);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, AlignmentOf(alignment), TESSALO_FRAME);
}

// A double free or an overrun raises out of delete: the program ends through
// std::terminate with the error as its current exception, where the reporter takes it.
void operator delete(void* block) noexcept {
  Release(block, 16);
}
void operator delete[](void* block) noexcept {
  Release(block, 16);
}
void operator delete(void* block, size_t) noexcept {
  Release(block, 16);
}
void operator delete[](void* block, size_t) noexcept {
  Release(block, 16);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  Release(block, 16);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  Release(block, 16);
}
void operator delete(void* block, std::align_val_t alignment) noexcept {
  Release(block, AlignmentOf(alignment));
}
void operator delete[](void* block, std::align_val_t alignment) noexcept {
  Release(block, AlignmentOf(alignment));
}
void operator delete(void* block, size_t, std::align_val_t alignment) noexcept {
  Release(block, AlignmentOf(alignment));
}
void operator delete[](void* block, size_t, std::align_val_t alignment) noexcept {
  Release(block, AlignmentOf(alignment));
}
void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  Release(block, AlignmentOf(alignment));
}
void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  Release(block, AlignmentOf(alignment));
}

// Before every static object of the program, so that their blocks are tracked too.
__attribute__((constructor(101))) static void StartLeakDetectionFirst() {
  tessalo::leaks::StartLeakDetection();
}
