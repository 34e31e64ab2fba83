/*
 * Parses a colour from free text by treating each run of decimal digits as a number, ended by any
 * non-digit, and packing the first three through MakeColour.
 */
#include "skin/data/colour_text.h"

#include <array>

#include "skin/primitives/colour_arithmetic.h"
#include "skin/store/ascii_text.h"

namespace tessalo::skin {

uint32_t ParseColourText(std::string_view text, uint32_t defaultColour) {
  text = TrimBlanks(text);
  if (text.empty()) {
    return defaultColour;
  }
  std::array<uint32_t, 3> numbers{};
  size_t completed = 0;
  bool inRun = false;
  uint32_t run = 0;  // kept modulo 256 as it grows: only the low byte is used
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // Example: "300" runs through 3, 30 and then 300 & 0xFF = 44.
      run = (run * 10 + static_cast<uint32_t>(c - '0')) & 0xFF;
      inRun = true;
    } else if (inRun) {
      // Runs after the third are counted but not stored.
      if (completed < numbers.size()) {
        numbers[completed] = run;
      }
      ++completed;
      inRun = false;
      run = 0;
    }
  }
  // "12,34,56" gives 12, 34, 56. "12 34" leaves 34 open with only one completed run, so it is
  // dropped and the result is (12, 0, 0).
  if (inRun && completed == 2) {
    numbers[2] = run;
  }
  return MakeColour(numbers[0], numbers[1], numbers[2]);
}

}  // namespace tessalo::skin
