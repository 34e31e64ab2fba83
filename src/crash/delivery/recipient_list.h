#pragma once
// Recipients are typed as one text: addresses separated by "," or ";".

#include <string>
#include <string_view>
#include <vector>

namespace tessalo {

// Trimmed addresses in their order; empty ones are dropped.
std::vector<std::string> SplitRecipients(std::string_view text);

// The part after the last "@", or the whole text when it has none.
std::string DomainOf(std::string_view address);

}  // namespace tessalo
