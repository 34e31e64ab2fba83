#pragma once
// A push button of a platform message dialog painted from the skin's button pictures.
// The dialog's buttons belong to no framework control, so the window is subclassed
// directly. The skinned window frees the object when the skin goes or the dialog dies.

#include <windows.h>

#include "framework/component.h"

namespace tessalo::skin {

class TSkinForm;

class TDialogButtonSkin : public TComponent {
 public:
  TDialogButtonSkin(HWND button, TSkinForm& form);
  ~TDialogButtonSkin() override;
  const char* ClassName() const override { return "TDialogButtonSkin"; }

  // Push buttons only: check boxes and the like keep the platform's look.
  static bool IsPushButton(HWND window);

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void PaintNow(HDC dc = nullptr);
  void Draw(HDC dc, const RECT& rect) const;
  int Frame() const;

  HWND button_;
  TSkinForm& form_;
  bool subclassed_ = false;
  bool hot_ = false;
};

}  // namespace tessalo::skin
