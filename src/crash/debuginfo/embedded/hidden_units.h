#pragma once
// The crash reporter's own source units, whose addresses the lookup does not name
// unless the reporter's internal-error mode is on.

#include <string_view>

namespace tessalo {

// unitFile is compared without its extension and without regard to case.
bool IsHiddenUnit(std::string_view unitFile);

}  // namespace tessalo
