/*
 * Wraps the compressed skin store in the SkinStream property value and unwraps it, keeping the
 * 4-byte little-endian count consistent with the bytes that follow.
 */
#include "skin/store/property_framing.h"

#include <limits>
#include <stdexcept>

#include "skin/store/byte_order.h"

namespace tessalo::skin {

std::optional<std::span<const uint8_t>> ReadSkinStreamProperty(std::span<const uint8_t> value) {
  if (value.size() < 4) {
    return std::nullopt;
  }
  uint32_t count = ReadUInt32Le(value, 0);
  // Size is at least 4 here, so the subtraction cannot wrap; a count of 5 in an 8-byte value is
  // refused.
  if (count > value.size() - 4) {
    return std::nullopt;
  }
  return value.subspan(4, count);
}

std::vector<uint8_t> WriteSkinStreamProperty(std::span<const uint8_t> store) {
  if (store.size() > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("Skin store too large for its property");
  }
  std::vector<uint8_t> value;
  value.reserve(4 + store.size());
  AppendUInt32Le(value, static_cast<uint32_t>(store.size()));
  value.insert(value.end(), store.begin(), store.end());
  return value;
}

}  // namespace tessalo::skin
