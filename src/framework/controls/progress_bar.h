/*
 * Declares a progress bar whose range and position live in the control itself.
 */
#pragma once
// A progress bar (msctls_progress32).

#include "framework/control.h"

namespace tessalo {

class TProgressBar : public TWinControl {
  TESSALO_CLASS(TProgressBar, TWinControl)

 public:
  explicit TProgressBar(TComponent* owner);
  int Position() const { return position_; }
  void SetPosition(int position);
  void SetRange(int minimum, int maximum);
  int Min() const { return min_; }
  int Max() const { return max_; }

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
  void InitializeWindow() override;

 private:
  // The defaults are a range of 0 to 100 with position 0.
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};

}  // namespace tessalo
