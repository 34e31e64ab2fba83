#pragma once
// zlib work for zip entries: raw deflate (no zlib header) and the entry CRC-32.

#include <cstdint>
#include <optional>
#include <vector>

namespace tessalo {

// Level 9, window bits 15, memory level 8, default strategy. Empty when zlib fails.
std::optional<std::vector<uint8_t>> RawDeflate(const std::vector<uint8_t>& data);

uint32_t Crc32Of(const std::vector<uint8_t>& data);

}  // namespace tessalo
