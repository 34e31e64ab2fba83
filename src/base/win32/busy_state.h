#pragma once
// The busy state of a running tool: hourglass over the whole screen and the
// Cancel button shown. Leaving it is the same on every exit, errors included.

#include "framework/application.h"
#include "framework/controls/buttons.h"

namespace tessalo {

class TBusyState {
 public:
  // True while a tool runs; its buttons are then ignored, since the tool's
  // message pump would otherwise start a second run inside the first.
  static bool Active() { return depth_ > 0; }

  explicit TBusyState(TButton* cancelButton) : cancelButton_(cancelButton) {
    ++depth_;
    Screen().SetCursor(crHourGlass);
    cancelButton_->SetVisible(true);
    if (TWinControl* top = cancelButton_->Parent()) {
      while (top->Parent() != nullptr) {
        top = top->Parent();
      }
      // Only what is invalid (the Cancel button now shown) is painted at once.
      if (top->HandleAllocated()) {
        RedrawWindow(top->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      }
    }
  }
  ~TBusyState() {
    --depth_;
    cancelButton_->SetVisible(false);
    Screen().SetCursor(crDefault);
  }
  TBusyState(const TBusyState&) = delete;
  TBusyState& operator=(const TBusyState&) = delete;

 private:
  static inline int depth_ = 0;
  TButton* cancelButton_;
};

}  // namespace tessalo
