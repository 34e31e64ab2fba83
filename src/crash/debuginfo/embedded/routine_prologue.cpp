/*
 * Finds the code bytes at a routine's start within a captured memory window, and decides from them
 * and from the routine's name whether the routine's first counted line is its start line or the
 * line before it.
 */
#include "crash/debuginfo/embedded/routine_prologue.h"

#include <algorithm>
#include <array>

namespace tessalo {

std::span<const uint8_t> TCodeBytes::At(uint64_t at, size_t count) const {
  // Addresses outside the window, including those below its start, give an empty span; a window
  // that ends early gives fewer than count bytes.
  if (at < address || at - address >= bytes.size()) {
    return {};
  }
  const size_t offset = static_cast<size_t>(at - address);
  return bytes.subspan(offset, std::min(count, bytes.size() - offset));
}

bool StartsWithFrameSetUp(std::span<const uint8_t> code) {
  constexpr std::array<uint8_t, 3> kFrame32 = {0x55, 0x8B, 0xEC};
  constexpr std::array<uint8_t, 4> kFrame64 = {0x55, 0x48, 0x89, 0xE5};
  auto startsWith = [&](std::span<const uint8_t> prefix) {
    return code.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), code.begin());
  };
  return startsWith(kFrame32) || startsWith(kFrame64) || (!code.empty() && code[0] == 0x53);
}

int32_t RoutineFirstLine(std::string_view routine, int32_t startLine,
                         std::span<const uint8_t> codeAtStart) {
  // Finalization is tested first, so it is lowered whatever its code holds, and Initialization is
  // kept without looking at its code.
  const bool keep = routine != "Finalization" &&
                    (routine == "Initialization" || StartsWithFrameSetUp(codeAtStart));
  return keep ? startLine : startLine - 1;
}

}  // namespace tessalo
