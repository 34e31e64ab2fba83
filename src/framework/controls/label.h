/*
 * Declares the label control and its alignment, auto-size, wrapping and vertical-centring
 * settings, which together decide its window style and its own sizing.
 */
#pragma once
// A text label: a STATIC window that sizes itself to its text.

#include "framework/control.h"

namespace tessalo {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TWinControl {
  TESSALO_CLASS(TLabel, TWinControl)

 public:
  explicit TLabel(TComponent* owner);
  void Loaded() override;

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
  HBRUSH CtlColor(HDC dc) override;
  void CaptionChanged() override;
  void FontChanged() override;
  void CommandNotify(WORD code) override;

 private:
  void AdjustSize();

  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  // Stores the Layout property, which only distinguishes centred from not centred.
  bool centreVertically_ = false;
};

}  // namespace tessalo
