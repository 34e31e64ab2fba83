/*
 * Gives a panel or tab sheet the skin's face colour while skinned and restores its own colour
 * afterwards.
 */
#include "skin/controls/win32/box_painter.h"

#include "skin/primitives/win32/skin_colours.h"

namespace tessalo::skin {

TSkinBox::TSkinBox(TWinControl& control, TSkinForm& form)
    : TSkinControl(control, form),
      savedColor_(control.Color()),
      savedParentColor_(control.ParentColor()) {
  control.SetColor(static_cast<TColor>(ResolveColour(Skin().Skin().colours[kButtonFace])));
}

TSkinBox::~TSkinBox() {
  // A control that took its parent's colour gets ParentColor back, not the colour saved then.
  if (savedParentColor_) {
    Control().SetParentColor(true);
  } else {
    Control().SetColor(savedColor_);
  }
}

void TSkinBox::AfterMessage(UINT, WPARAM, LPARAM) {}

}  // namespace tessalo::skin
