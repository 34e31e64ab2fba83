#pragma once
// Which window classes a skin component lets the skin manager take over.

#include <functional>
#include <string>
#include <string_view>

#include "skin/data/skin_types.h"

namespace tessalo::skin {

// Answers for one window class; doSkin starts true.
using TFormSkinQuery = std::function<void(const std::string& className, bool& doSkin)>;

// With a query, its answer alone decides. Otherwise month calendars are refused, and so
// are the report designer's windows ("Tfr...") when xcFastReport is chosen.
bool FormSkinAllowed(std::string_view className, TSkinControls skinControls,
                     const TFormSkinQuery& query);

}  // namespace tessalo::skin
