#pragma once
// Reads the exported routines of a module from its image as loaded in memory (sections
// at their virtual addresses).

#include <cstdint>
#include <span>
#include <vector>

#include "crash/debuginfo/lookup/exported_functions.h"

namespace tessalo {

// The named exports whose code lies inside the image, with absolute addresses for a
// module loaded at `base`. Forwarded exports and anything that does not fit inside the
// image are left out; a damaged header gives an empty list.
std::vector<TFaultFunctionInfo> ReadImageExports(std::span<const uint8_t> image, uint64_t base);

}  // namespace tessalo
