#pragma once
// A block of memory of our own for trampolines: written while read-write, then made
// executable. Freed with its owner.

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace tessalo::hooking {

class TExecutableBlock {
 public:
  TExecutableBlock() = default;
  TExecutableBlock(const TExecutableBlock&) = delete;
  TExecutableBlock& operator=(const TExecutableBlock&) = delete;
  TExecutableBlock(TExecutableBlock&& other) noexcept;
  TExecutableBlock& operator=(TExecutableBlock&& other) noexcept;
  ~TExecutableBlock();

  // A block within reach of a 32-bit displacement from address; empty when the address
  // space there is full.
  static TExecutableBlock AllocateNear(const void* address, size_t size);
  // A block anywhere; empty when memory is exhausted.
  static TExecutableBlock Allocate(size_t size);

  explicit operator bool() const { return data_ != nullptr; }
  uint8_t* Data() const { return data_; }
  uintptr_t Address() const { return reinterpret_cast<uintptr_t>(data_); }

  // Ends writing: read and execute only, instruction cache flushed.
  bool MakeExecutable();
  // Leaves the memory allocated: code that could not be unpatched still jumps into it.
  void Abandon() { data_ = nullptr; }

 private:
  explicit TExecutableBlock(void* data, size_t size)
      : data_(static_cast<uint8_t*>(data)), size_(size) {}

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace tessalo::hooking
