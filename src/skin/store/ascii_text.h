#pragma once
// Text rules of the skin store and its INI text. Texts are 8-bit; case folding and
// trimming follow the classic run-time: only A-Z fold, and every character up to and
// including the space counts as blank.

#include <string>
#include <string_view>

namespace tessalo::skin {

std::string LowerAscii(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
// Drops characters with codes 0..32 at both ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace tessalo::skin
