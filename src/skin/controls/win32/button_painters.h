#pragma once
// Push buttons, check boxes and radio buttons painted from the skin's [Buttons] pictures.
// The platform's BUTTON paints state changes straight to the screen, outside WM_PAINT:
// every message that can change the look is followed by our own picture at once.

#include "skin/controls/win32/skin_control.h"

namespace tessalo::skin {

// Whether the platform's BUTTON may have drawn a new look of its own for this message.
bool ButtonMessageChangesLook(UINT message);

class TSkinButtonBase : public TSkinControl {
 public:
  using TSkinControl::TSkinControl;

 protected:
  bool BeforeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  bool Hot() const { return hot_; }
  bool Pressed() const;
  bool Focused() const { return GetFocus() == Window(); }
  bool Enabled() const { return IsWindowEnabled(Window()) != FALSE; }
  // The parent's background behind the control's transparent parts.
  void FillBackground(HDC dc, const RECT& rect) const;
  void DrawCaption(HDC dc, RECT rect, UINT format) const;

 private:
  bool hot_ = false;
};

class TSkinButton : public TSkinButtonBase {
 public:
  using TSkinButtonBase::TSkinButtonBase;

 protected:
  void Draw(HDC dc, const RECT& rect) override;
};

// Check boxes and radio buttons: a glyph from the skin, then the caption.
class TSkinCheckGlyph : public TSkinButtonBase {
 public:
  TSkinCheckGlyph(TWinControl& control, TSkinForm& form, bool radio)
      : TSkinButtonBase(control, form), radio_(radio) {}

 protected:
  void Draw(HDC dc, const RECT& rect) override;

 private:
  bool radio_;
};

}  // namespace tessalo::skin
