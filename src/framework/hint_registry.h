#pragma once
// The hints of all controls, shown by one tooltip window of the process.

#include <windows.h>

#include <string>

#include "framework/handles.h"

namespace tessalo {

class THintRegistry {
 public:
  // An empty text removes the control's hint. A lone CR starts a new line too.
  void SetHint(HWND control, const std::string& text);
  HWND TooltipWindow() const { return tooltip_.Get(); }
  void SetDelays(int initialMs, int autoPopMs);
  // The application's hint pause and hint hide pause.
  int InitialDelay() const { return initialDelay_; }
  int AutoPopDelay() const { return autoPopDelay_; }

 private:
  void EnsureTooltip();
  UniqueWindow tooltip_;
  int initialDelay_ = 500;
  int autoPopDelay_ = 10000;
};

// Lone carriage returns become CR LF so the tooltip breaks the line there.
std::string HintLines(const std::string& text);

}  // namespace tessalo
