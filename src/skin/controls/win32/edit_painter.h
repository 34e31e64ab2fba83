#pragma once
// Edit fields keep their own text painting; their border is the skin's sunken edge.

#include "skin/controls/win32/skin_control.h"

namespace tessalo::skin {

class TSkinEdit : public TSkinControl {
 public:
  using TSkinControl::TSkinControl;

 protected:
  bool BeforeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void PaintBorder();
};

}  // namespace tessalo::skin
