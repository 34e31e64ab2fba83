#pragma once
// Finds the controls of a skinned form and gives each the painter the skin has for it.

#include "framework/form.h"
#include "skin/frame/win32/skin_form.h"

namespace tessalo::skin {

// Every windowed control the form owns that is not yet skinned and does not carry the
// component's disable tag.
void SkinFormControls(TSkinForm& skinForm, TForm& form);

}  // namespace tessalo::skin
