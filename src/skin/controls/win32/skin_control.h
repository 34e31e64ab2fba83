#pragma once
// TSkinControl: the skinning object of one control. It is owned by the control (so it
// goes with it, before the control's window), takes over the control's replaceable
// handler and gives it back when it goes, and paints the control from the skin.

#include <windows.h>

#include <functional>

#include "framework/control.h"
#include "skin/data/win32/skin_data.h"

namespace tessalo::skin {

class TSkinForm;

class TSkinControl : public TComponent {
 public:
  TSkinControl(TWinControl& control, TSkinForm& form);
  ~TSkinControl() override;
  const char* ClassName() const override { return "TSkinControl"; }

  TWinControl& Control() const { return control_; }
  HWND Window() const { return control_.Handle(); }
  // The form's cleanup: no more messages, no more painting.
  void FormGone() { form_ = nullptr; }

 protected:
  // True when the message is answered here (result set); otherwise it goes on.
  virtual bool BeforeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // After the control's own handling.
  virtual void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The control's picture; the base draws nothing.
  virtual void Draw(HDC dc, const RECT& rect);

  // Draws the control through a memory bitmap onto dc (its own DC when null).
  void PaintNow(HDC dc = nullptr);
  LRESULT Previous(UINT message, WPARAM wParam, LPARAM lParam);
  const TSkinData& Skin() const;
  bool WindowDestroyed() const { return destroyed_; }

 private:
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  TWinControl& control_;
  TSkinForm* form_;
  std::function<LRESULT(UINT, WPARAM, LPARAM)> previous_;
  bool painting_ = true;
  bool destroyed_ = false;
};

}  // namespace tessalo::skin
