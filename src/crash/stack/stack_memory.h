#pragma once
// The memory a stack walk reads: the stack itself and the code its values point into.
// The process's memory in the reporter; byte fixtures in tests.

#include <cstddef>
#include <cstdint>

namespace tessalo {

class TStackMemory {
 public:
  virtual ~TStackMemory() = default;

  // How many bytes from address on, up to limit, can be read.
  virtual size_t ReadableBytes(uint64_t address, size_t limit) = 0;

  // Copies size bytes; false when they could not be read.
  virtual bool Read(uint64_t address, void* buffer, size_t size) = 0;
};

}  // namespace tessalo
