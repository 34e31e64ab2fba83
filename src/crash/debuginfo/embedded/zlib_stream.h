#pragma once
// The zlib streams of the container: inflated whole, with a ceiling on the output so
// that a damaged or hostile block cannot claim unbounded memory.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessalo {

inline constexpr size_t kInflatedLimit = 64u << 20;

// Nothing unless the bytes begin with one complete zlib stream whose output stays
// within limit. Bytes after the stream's end are ignored.
std::optional<std::vector<uint8_t>> InflateZlibStream(std::span<const uint8_t> stream,
                                                      size_t limit = kInflatedLimit);

// Level 9; the build-time writer and the tests' fixtures use it.
std::vector<uint8_t> DeflateZlibStream(std::span<const uint8_t> data);

}  // namespace tessalo
