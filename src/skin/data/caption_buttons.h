#pragma once
// The caption buttons of the window frame: every kept [Button...] section, then the three
// buttons of a maximized MDI child cut from [MDICONTROLS].

#include <memory>
#include <string>
#include <vector>

#include "skin/data/element_reader.h"

namespace tessalo::skin {

using TSysButtonList = std::vector<std::unique_ptr<TDataSkinSysButton>>;

// sections: the INI's section names in file order.
TSysButtonList ReadCaptionButtons(const TElementReader& reader,
                                  const std::vector<std::string>& sections);

}  // namespace tessalo::skin
