#pragma once
// The names of the bits of the flag fields, so that the options file can spell out
// "ShowSendProgress | SendWholeLog" instead of a sum.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessalo::options_block {

// Whether the field has named bits.
bool HasFlagNames(std::string_view field);

// The bit of a flag name of that field; nothing for an unknown name.
std::optional<uint32_t> FlagBit(std::string_view field, std::string_view flag);

}  // namespace tessalo::options_block
