#pragma once
// Which skinning object a control gets: the Skin3rd map first, then the built-in rules by
// class, each behind its switch in SkinControls.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skin/data/skin_types.h"

namespace tessalo::skin {

enum class TSkinKind {
  None,      // left as the platform draws it
  Children,  // not skinned itself; its children are examined
  Button,
  CheckBox,
  RadioButton,
  GroupBox,  // children first, then the box
  Panel,     // children first, then the panel
  Tab,
  TabSheet,
  UpDown,
  StatusBar,
  Progress,
  Combo,
  ScrollBar,
  Edit,
};

// The kind named by the first Skin3rd line "ClassName=kind" for className (compared
// without case); nothing when no line names the class. "nil" reads as None.
std::optional<TSkinKind> Skin3rdKind(const std::vector<std::string>& lines,
                                     std::string_view className, TSkinControls switches);

struct TControlFacts {
  std::string className;
  // True when the control's class is name or derives from it.
  std::function<bool(std::string_view name)> inherits;
  bool hasScrollBars = false;  // a scroll-bar style, or a memo, list box or scroll box
  bool hasBorder = false;      // window rectangle larger than the client rectangle
};

// The kind for a control by the map, then by the built-in rules in their order.
TSkinKind ChooseSkinKind(const TControlFacts& control, TSkinControls switches,
                         const std::vector<std::string>& skin3rd, bool skinHasTabs);

}  // namespace tessalo::skin
