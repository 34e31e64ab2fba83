#pragma once
// Controls with their own scroll bars (the memo): the sunken edge of an edit, and the
// platform's scroll bars drawn over from the skin in the non-client area. The platform
// keeps the scrolling; its bars are repainted whenever their geometry may have moved.

#include <array>

#include "skin/controls/win32/edit_painter.h"

namespace tessalo::skin {

class TSkinScrollBars : public TSkinEdit {
 public:
  using TSkinEdit::TSkinEdit;

 protected:
  bool BeforeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void AfterMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct TBarState {
    RECT bar{};
    int arrow = 0;
    int thumbTop = 0;
    int thumbBottom = 0;
    std::array<DWORD, CCHILDREN_SCROLLBAR + 1> states{};
    SCROLLINFO range{};
    bool operator==(const TBarState& other) const;
  };
  // Horizontal, then vertical; an absent bar reads as invisible.
  std::array<TBarState, 2> ReadBars() const;
  void PaintBars(bool always);
  void DrawBar(HDC dc, const TBarState& bar, bool vertical, POINT windowOrigin) const;

  std::array<TBarState, 2> drawn_{};
};

}  // namespace tessalo::skin
