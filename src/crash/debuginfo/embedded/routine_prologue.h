#pragma once
// The first source line of a routine, as the line-within-routine count takes it.

#include <cstdint>
#include <span>
#include <string_view>

namespace tessalo {

// Bytes of the process's memory from address on; an empty span when unknown.
struct TCodeBytes {
  uint64_t address = 0;
  std::span<const uint8_t> bytes;

  // The bytes at address, as many as are known up to count.
  std::span<const uint8_t> At(uint64_t at, size_t count) const;
};

// Whether the routine's code begins with a frame set-up (push ebp; mov ebp,esp or
// push rbp; mov rbp,rsp) or a push of ebx/rbx, after which its first line is the line
// of the routine's heading.
bool StartsWithFrameSetUp(std::span<const uint8_t> code);

// The routine's start line lowered by one unless the routine is "Initialization" or its
// code starts with a frame set-up; "Finalization" is always lowered.
int32_t RoutineFirstLine(std::string_view routine, int32_t startLine,
                         std::span<const uint8_t> codeAtStart);

}  // namespace tessalo
