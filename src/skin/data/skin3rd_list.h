#pragma once
// The skin component's map from control classes of other libraries to the skin kind
// that paints them, as lines "ClassName=kind".

#include <string>
#include <vector>

namespace tessalo::skin {

// The 118 lines a new component starts with.
const std::vector<std::string>& BuiltInSkin3rd();

}  // namespace tessalo::skin
