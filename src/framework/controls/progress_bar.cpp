/*
 * Keeps the range and position in fields so they can be set before the progress window exists.
 * Changes are forwarded when the window is present, and all values are pushed when it is created.
 */
#include "framework/controls/progress_bar.h"

#include <commctrl.h>

namespace tessalo {

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 150, 16};
}

void TProgressBar::SetPosition(int position) {
  position_ = position;
  if (HandleAllocated()) {
    SendMessageA(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
  }
}

void TProgressBar::SetRange(int minimum, int maximum) {
  min_ = minimum;
  max_ = maximum;
  if (HandleAllocated()) {
    // PBM_SETRANGE32 accepts full int limits, unlike the 16-bit PBM_SETRANGE.
    SendMessageA(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(min_), max_);
  }
}

void TProgressBar::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddInteger(
      "Min", [this] { return min_; }, [this](int64_t v) { SetRange(int(v), max_); });
  list.AddInteger(
      "Max", [this] { return max_; }, [this](int64_t v) { SetRange(min_, int(v)); });
  list.AddInteger(
      "Position", [this] { return position_; }, [this](int64_t v) { SetPosition(int(v)); });
}

void TProgressBar::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.windowClass = PROGRESS_CLASSA;
}

void TProgressBar::InitializeWindow() {
  // The range is sent first, so the position is not clipped to the window's default range.
  SendMessageA(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(min_), max_);
  SendMessageA(Handle(), PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}

}  // namespace tessalo
