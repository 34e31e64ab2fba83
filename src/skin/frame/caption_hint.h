#pragma once
// The hint over a caption button: which text it shows and when it comes and goes. The
// window's timer asks every 250 ms; the pointer must rest on one button for twice the
// application's hint pause, and the hint stays for the hint hide pause after that.

#include <cstdint>
#include <string>

namespace tessalo::skin {

// The hint of a button with this action; empty for buttons without one. A button that
// restores the window (maximize on a maximized window, minimize on a minimized one) says
// so instead of naming what it does not do.
std::string CaptionHintText(int32_t action, bool windowMaximized, bool windowMinimized);

struct THintPauses {
  int hintPauseMs = 500;
  int hidePauseMs = 10000;
};

class TCaptionHintTracker {
 public:
  enum class TStep { None, Show, Hide };

  // One tick: the button the pointer rests on (-1 none; anything while hints are off
  // counts as none) at nowMs of a millisecond counter that may wrap.
  TStep Tick(bool hintsOn, int hovered, uint32_t nowMs, const THintPauses& pauses);
  // The pointer left or a button was pressed: the hint goes at once and the wait starts
  // over the next time a button is hovered.
  TStep Reset();
  bool Shown() const { return shown_; }
  int Button() const { return button_; }

 private:
  int button_ = -1;
  uint32_t since_ = 0;
  bool shown_ = false;
  bool spent_ = false;  // shown and hidden again while the pointer stays
};

}  // namespace tessalo::skin
