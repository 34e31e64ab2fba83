#pragma once
// Walks a code section with the length decoder and compares every instruction boundary
// with those of an objdump listing of the same bytes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "crash/hooking/instruction_decoder.h"
#include "objdump_listing.h"

namespace tessalo::hooking {

struct TBoundaryComparison {
  size_t instructionsCompared = 0;
  std::vector<std::string> mismatches;  // one line each, with address and bytes
};

// The decoder sees the bytes only up to the next symbol, as objdump does. After a
// mismatch the walk continues at objdump's next boundary.
TBoundaryComparison CompareBoundaries(std::span<const uint8_t> section, uint64_t sectionAddress,
                                      const TObjdumpListing& listing, TCodeMode mode);

std::vector<uint8_t> ReadBinaryFile(const std::string& path);

}  // namespace tessalo::hooking
