#pragma once
// A container whose children may reach beyond its client area: scroll bars
// appear when they do. Children keep their unscrolled places in BoundsRect;
// scrolling moves their windows only.

#include "framework/control.h"

namespace tessalo {

class TScrollBox : public TWinControl {
  TESSALO_CLASS(TScrollBox, TWinControl)

 public:
  explicit TScrollBox(TComponent* owner);

  Size ClientSize() const override;
  void Realign() override;
  // The scrolled distance, in pixels.
  int HorzScrollPosition() const { return position_.width; }
  int VertScrollPosition() const { return position_.height; }
  // Scrolls so that the content point (x, y) is at the client's top left,
  // within the scroll range.
  void ScrollTo(int x, int y);

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  Size ContentSize() const;
  Size ClientArea() const;
  void UpdateScrollBars();
  void Scroll(int bar, WORD request);

  bool border_ = true;
  Size position_;
  bool realigning_ = false;
};

}  // namespace tessalo
