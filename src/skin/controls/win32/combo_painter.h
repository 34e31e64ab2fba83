#pragma once
// Combo boxes: the skin's sunken edge around the platform's item and the skin's drop-down
// button. A ComboBoxEx32 (the drive selector) draws through the ComboBox inside it: that
// window is the one painted, its owner keeps the items and their icons.

#include <windows.h>

#include "framework/control.h"
#include "skin/data/win32/skin_data.h"

namespace tessalo::skin {

class TSkinForm;

class TSkinComboBox : public TComponent {
 public:
  // Owned by the control, so they go together; registered with the form, which frees
  // it when the skin is taken off.
  TSkinComboBox(TWinControl& control, TSkinForm& form);
  ~TSkinComboBox() override;
  const char* ClassName() const override { return "TSkinComboBox"; }

  // The window that draws the control: the inner ComboBox of a ComboBoxEx32, else the
  // control's own window.
  static HWND DrawingWindow(HWND control);

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // Draws the skin's edge and button over the window, around the platform's item.
  void PaintFrame();
  void DrawFrame(HDC dc, const RECT& rect, const COMBOBOXINFO& info) const;
  int State() const;

  HWND window_;
  TSkinForm& form_;
  const TSkinData& skin_;
  bool subclassed_ = false;
  bool tracking_ = false;
};

}  // namespace tessalo::skin
