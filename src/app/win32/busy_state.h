#pragma once
// The busy state of a running tool: hourglass over the whole screen and the
// Cancel button shown. Leaving it is the same on every exit, errors included.

#include "framework/application.h"
#include "framework/controls/buttons.h"

namespace tessalo {

class TBusyState {
 public:
  explicit TBusyState(TButton* cancelButton) : cancelButton_(cancelButton) {
    Screen().SetCursor(crHourGlass);
    cancelButton_->SetVisible(true);
    if (TWinControl* top = cancelButton_->Parent()) {
      while (top->Parent() != nullptr) {
        top = top->Parent();
      }
      if (top->HandleAllocated()) {
        RedrawWindow(top->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      }
    }
  }
  ~TBusyState() {
    cancelButton_->SetVisible(false);
    Screen().SetCursor(crDefault);
  }
  TBusyState(const TBusyState&) = delete;
  TBusyState& operator=(const TBusyState&) = delete;

 private:
  TButton* cancelButton_;
};

}  // namespace tessalo
