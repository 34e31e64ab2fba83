#pragma once
// The reporter's user-visible texts. Other code refers to an entry by its number,
// so the order of the table is part of the options stream.

#include <array>
#include <cstddef>
#include <string>

namespace tessalo {

inline constexpr size_t kCustomizedTextCount = 158;

using TCustomizedTexts = std::array<std::string, kCustomizedTextCount>;

// The English texts every options object starts with. Entry 153 is kept free and empty.
const TCustomizedTexts& DefaultCustomizedTexts();

}  // namespace tessalo
