#pragma once
// Panels and tab sheets: the platform's face colour becomes the skin's. Labels and
// images on them are windows of their own that take their parent's colour, so they
// show the skin's face too, not the platform's. The colour is given back with the skin.

#include "skin/controls/win32/skin_control.h"

namespace tessalo::skin {

class TSkinBox : public TSkinControl {
 public:
  TSkinBox(TWinControl& control, TSkinForm& form);
  ~TSkinBox() override;

 protected:
  // The control keeps painting itself, in its new colour.
  void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  TColor savedColor_;
  bool savedParentColor_;
};

}  // namespace tessalo::skin
