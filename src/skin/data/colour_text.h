#pragma once
// Colours written in the skin's INI text as three decimal numbers: red, green, blue.

#include <cstdint>
#include <string_view>

namespace tessalo::skin {

// Runs of decimal digits are the numbers; a run still open at the end counts only as the
// third. Each number is taken modulo 256 and missing ones are 0. An empty (or blank) text
// gives defaultColour.
uint32_t ParseColourText(std::string_view text, uint32_t defaultColour);

}  // namespace tessalo::skin
