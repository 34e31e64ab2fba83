#pragma once
// The arrows of a spin edit: a platform up-down window beside the edit (a companion,
// not a control of its own). Skinned once, through its edit, from [UpDown.Vert].

#include <windows.h>

#include "framework/control.h"
#include "skin/data/win32/skin_data.h"

namespace tessalo::skin {

class TSkinForm;

class TSkinUpDown : public TComponent {
 public:
  // Owned by the edit the arrows belong to, so they go together; registered with the
  // form, which frees it when the skin is taken off.
  TSkinUpDown(TWinControl& edit, HWND upDown, TSkinForm& form);
  ~TSkinUpDown() override;
  const char* ClassName() const override { return "TSkinUpDown"; }

  // The up-down window whose buddy is edit, or null.
  static HWND CompanionOf(HWND edit);

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc);
  void PaintNow();

  HWND window_;
  TSkinForm& form_;
  const TSkinData& skin_;
  bool subclassed_ = false;
  bool tracking_ = false;
};

}  // namespace tessalo::skin
