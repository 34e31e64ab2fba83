#pragma once
// The skin on a platform message dialog beyond its frame: the dialog grows until its
// whole title shows in the skin's caption bar, and its push buttons take the skin.

#include "skin/frame/win32/skin_form.h"

namespace tessalo::skin {

// Runs once the frame is in place (the skinned window's control step).
void SkinMessageDialog(TSkinForm& form);

}  // namespace tessalo::skin
