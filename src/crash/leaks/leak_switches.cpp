/*
 * Checks the reporter magic and layout version at the start of a module's embedded data, then
 * takes the leak flag byte and the host-switch byte at offsets 14 and 15.
 */
#include "crash/leaks/leak_switches.h"

#include "crash/debuginfo/embedded/embedded_format.h"

namespace tessalo::leaks {

std::optional<TLeakSwitches> ReadLeakSwitches(std::span<const uint8_t> data) {
  constexpr size_t kFlagsOffset = 14;
  if (data.size() < kFlagsOffset + 2) {
    return std::nullopt;
  }
  // The top byte is widened to uint32_t before the shift, so that it does not shift into the sign
  // bit of an int.
  const uint32_t magic = data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24;
  const auto stored = static_cast<uint16_t>(data[4] | data[5] << 8);
  uint16_t version = stored;
  if (stored >= 600 && stored <= 602) {
    // For example, a stored 601 becomes 601 % 600 + 6000 = 6001.
    version = static_cast<uint16_t>(stored % 600 + 6000);
  }
  if (!IsEmbeddedMagic(magic) || version < kFlagBytesVersion) {
    return std::nullopt;
  }
  return TLeakSwitches{data[kFlagsOffset], data[kFlagsOffset + 1] != 0};
}

}  // namespace tessalo::leaks
