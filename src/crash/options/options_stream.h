#pragma once
// The binary options stream: every field of TFaultOptionsData in table order, integers
// little-endian, texts as an int32 length and that many scrambled bytes, the filters
// after their count.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "crash/options/options_data.h"
#include "crash/options/text_scrambling.h"

namespace tessalo {

// The layout that this reader writes; layouts from kOldestOptionsVersion up are the same.
inline constexpr uint16_t kOptionsVersion = 6020;
inline constexpr uint16_t kOldestOptionsVersion = 6000;

std::vector<uint8_t> WriteOptionsStream(const TFaultOptionsData& options,
                                        uint8_t textKey = kOptionsTextKey);

// Nothing for a version outside kOldestOptionsVersion .. kOptionsVersion and for a
// stream that is cut short or holds a negative length or count. Bytes after the last
// field are not looked at. A bool byte other than 0 reads as true.
std::optional<TFaultOptionsData> ReadOptionsStream(std::span<const uint8_t> stream,
                                                   uint16_t version,
                                                   uint8_t textKey = kOptionsTextKey);

}  // namespace tessalo
