#pragma once
// The leak switches, as the header of a module's embedded reporter data carries them.

#include <cstdint>
#include <optional>
#include <span>

namespace tessalo::leaks {

namespace leak_flags {
inline constexpr uint8_t kDetectionOn = 1 << 0;
inline constexpr uint8_t kMergeChildLeaks = 1 << 1;
inline constexpr uint8_t kHideKnownAllocations = 1 << 2;
inline constexpr uint8_t kFreeLeakedBlocks = 1 << 3;
inline constexpr uint8_t kRaiseErrors = 1 << 4;
}  // namespace leak_flags

inline constexpr uint8_t kDefaultLeakFlags = 30;

struct TLeakSwitches {
  uint8_t flags = kDefaultLeakFlags;
  bool useHostSwitches = false;  // the switches of the module that shares its manager apply
};

// Bytes 14 and 15 of data that starts with the reporter's magic and has a layout
// version of at least 6000 (600-602 standing for 6000-6002); none otherwise.
std::optional<TLeakSwitches> ReadLeakSwitches(std::span<const uint8_t> data);

}  // namespace tessalo::leaks
