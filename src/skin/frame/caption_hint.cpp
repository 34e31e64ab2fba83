/*
 * Maps a caption button's action to its hint text, and steps a per-window tracker that decides
 * tick by tick when the hint for the hovered button appears and disappears.
 */
#include "skin/frame/caption_hint.h"

#include <algorithm>

namespace tessalo::skin {

std::string CaptionHintText(int32_t action, bool windowMaximized, bool windowMinimized) {
  switch (action) {
    case 0:
    case 9:
    case 62:
      return "Close";
    case 1:
    case 22:
      return windowMaximized ? "Restore" : "Maximize";
    case 2:
    case 23:
      return windowMinimized ? "Restore" : "Minimize";
    case 7:
    case 60:
      return "Minimize";
    case 8:
    case 61:
      return "Restore";
    default:
      return {};
  }
}

TCaptionHintTracker::TStep TCaptionHintTracker::Tick(bool hintsOn, int hovered, uint32_t nowMs,
                                                     const THintPauses& pauses) {
  if (!hintsOn) {
    hovered = -1;
  }
  if (hovered != button_) {
    TStep step = Reset();
    button_ = hovered;
    since_ = nowMs;
    return step;
  }
  // There is no button, or its hint has already come and gone: nothing happens until the pointer
  // moves to another button, and that resets spent_.
  if (button_ < 0 || spent_) {
    return TStep::None;
  }
  // Unsigned difference: right across a wrap of the counter.
  uint64_t waited = static_cast<uint32_t>(nowMs - since_);
  // Example: hintPauseMs 500 and hidePauseMs 10000 show the hint after 1000 ms of rest and hide it
  // at 11000 ms; a negative pause counts as 0.
  uint64_t showAfter = 2 * static_cast<uint64_t>(std::max(pauses.hintPauseMs, 0));
  uint64_t hideAfter = showAfter + static_cast<uint64_t>(std::max(pauses.hidePauseMs, 0));
  if (shown_ && waited >= hideAfter) {
    shown_ = false;
    spent_ = true;
    return TStep::Hide;
  }
  if (!shown_ && waited >= showAfter) {
    shown_ = true;
    return TStep::Show;
  }
  return TStep::None;
}

TCaptionHintTracker::TStep TCaptionHintTracker::Reset() {
  bool wasShown = shown_;
  button_ = -1;
  shown_ = false;
  spent_ = false;
  return wasShown ? TStep::Hide : TStep::None;
}

}  // namespace tessalo::skin
