#pragma once
// The SkinStream property value of the skin component: a 32-bit little-endian byte
// count followed by that many bytes of compressed store.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessalo::skin {

// The compressed store inside a property value (empty when the count is 0), or nullopt
// when the value is too short for its count. Bytes after the counted ones are ignored.
std::optional<std::span<const uint8_t>> ReadSkinStreamProperty(std::span<const uint8_t> value);

// The property value for a store; an empty store gives the count alone.
std::vector<uint8_t> WriteSkinStreamProperty(std::span<const uint8_t> store);

}  // namespace tessalo::skin
