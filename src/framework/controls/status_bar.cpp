/*
 * A status bar made from the common-controls class, placed by the framework's layout and showing
 * one text. The text and the simple-mode flag live in fields, so they can be set before the window
 * exists. InitializeWindow sends both once the handle exists, and later SetSimpleText calls send
 * the text at once.
 */
#include "framework/controls/status_bar.h"

#include <commctrl.h>

namespace tessalo {

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 200, 19};
  align_ = TAlign::alBottom;
}

void TStatusBar::SetSimpleText(const std::string& text) {
  simpleText_ = text;
  ApplyText();
}

void TStatusBar::Repaint() {
  if (HandleAllocated()) {
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  }
}

void TStatusBar::ApplyText() {
  if (!HandleAllocated()) {
    return;
  }
  // In simple mode the text goes to the simple-mode part, otherwise to part 0.
  SendMessageA(Handle(), SB_SETTEXTA, simplePanel_ ? SB_SIMPLEID : 0,
               reinterpret_cast<LPARAM>(simpleText_.c_str()));
  // Part 0 carries the same text, so tools outside the process can read it.
  if (simplePanel_) {
    SendMessageA(Handle(), SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(simpleText_.c_str()));
  }
}

void TStatusBar::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddBool(
      "SimplePanel", [this] { return simplePanel_; }, [this](bool v) { simplePanel_ = v; });
  list.AddString(
      "SimpleText", [this] { return simpleText_; },
      [this](const std::string& v) { SetSimpleText(v); });
}

void TStatusBar::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.windowClass = STATUSCLASSNAMEA;
  // Our layout places it; the control must not move itself.
  params.style |= CCS_NOPARENTALIGN | CCS_NORESIZE | SBARS_SIZEGRIP;
}

void TStatusBar::InitializeWindow() {
  // The flag is sent only here, so changing SimplePanel after the window exists does not switch
  // the mode.
  SendMessageA(Handle(), SB_SIMPLE, simplePanel_ ? TRUE : FALSE, 0);
  ApplyText();
}

}  // namespace tessalo
