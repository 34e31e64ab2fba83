/*
 * Declares the two containers: a panel with separate outer and inner bevel settings, and a group
 * box. Both are windows whose children join dialog keyboard navigation.
 */
#pragma once
// Containers: the bevelled panel (our own window class) and the group box.

#include "framework/control.h"

namespace tessalo {

// Ordered to match the stored names bvNone to bvSpace. bvSpace draws no edge.
enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
  TESSALO_CLASS(TPanel, TWinControl)

 public:
  explicit TPanel(TComponent* owner);
  TBevelCut BevelOuter() const { return bevelOuter_; }

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
  void Paint(HDC dc, const RECT& client) override;

 private:
  // A new panel has a raised outer bevel and no inner one.
  TBevelCut bevelOuter_ = TBevelCut::bvRaised;
  TBevelCut bevelInner_ = TBevelCut::bvNone;
};

class TGroupBox : public TWinControl {
  TESSALO_CLASS(TGroupBox, TWinControl)

 public:
  explicit TGroupBox(TComponent* owner);

 protected:
  void FillCreateParams(CreateParams& params) override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace tessalo
