#pragma once
// The function table of a PE32+ image (its exception directory): the extent of every
// routine that has unwind data. Read from the image as loaded.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessalo::dbg {

struct TRuntimeFunction {
  uint32_t begin = 0;  // relative addresses; end is one past the routine's last byte
  uint32_t end = 0;
  // Whether the entry continues the routine of the entry before it (chained unwind
  // data), as split-off parts of a routine do.
  bool chained = false;
};

// Sorted by begin. Empty for a PE32 image, an image without the directory, or one whose
// directory does not fit; entries that are empty or lie outside the image are left out.
std::vector<TRuntimeFunction> ReadFunctionTable(std::span<const uint8_t> image);

// The routine extent that holds rva: from its entry's begin to the end of the last entry
// chained to it. None when no entry holds rva.
struct TRoutineExtent {
  uint32_t begin = 0;
  uint32_t end = 0;
};
std::optional<TRoutineExtent> RoutineExtentAt(const std::vector<TRuntimeFunction>& table,
                                              uint32_t rva);

// The begin of the first entry above rva, where a routine without an entry must end.
std::optional<uint32_t> NextRoutineBegin(const std::vector<TRuntimeFunction>& table, uint32_t rva);

}  // namespace tessalo::dbg
