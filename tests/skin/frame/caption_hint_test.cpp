/*
 * Tests the caption-button hint in two parts. CaptionHintText maps a button's action code and the
 * window's maximized or minimized state to the hint's text. TCaptionHintTracker turns timed ticks
 * into Show, Hide or None steps. Each tick passes whether hints are on, the hovered button (-1 for
 * none), the current millisecond count and the two pauses, and Reset ends a hint at once.
 */
#include "skin/frame/caption_hint.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessalo::skin {
namespace {

TEST(CaptionHint, TextsFollowWhatTheButtonDoes) {
  struct Case {
    int action;
    bool maximized;
    bool minimized;
    const char* text;
  };
  // Codes with no hint, including -1, give empty text; 1 and 22 read Restore once maximized, and
  // 23 reads Restore only when minimized.
  const Case cases[] = {
      {0, false, false, "Close"},    {9, false, false, "Close"},     {62, true, false, "Close"},
      {1, false, false, "Maximize"}, {22, false, false, "Maximize"}, {1, true, false, "Restore"},
      {22, true, false, "Restore"},  {2, false, false, "Minimize"},  {23, false, true, "Restore"},
      {7, false, false, "Minimize"}, {60, false, false, "Minimize"}, {8, false, false, "Restore"},
      {61, false, false, "Restore"}, {3, false, false, ""},          {4, false, false, ""},
      {12, false, false, ""},        {-1, false, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaptionHintText(c.action, c.maximized, c.minimized), c.text)
        << "action " << c.action << (c.maximized ? " maximized" : "")
        << (c.minimized ? " minimized" : "");
  }
}

using TStep = TCaptionHintTracker::TStep;

struct TTick {
  bool hintsOn;
  int hovered;
  uint32_t now;
  TStep expected;
};

void RunTicks(const char* name, uint32_t start, const std::vector<TTick>& ticks) {
  TCaptionHintTracker tracker;
  // With a 500 ms pause and a 10000 ms hide pause, a hint shows 1000 ms after hovering starts and
  // hides 10000 ms after it showed.
  THintPauses pauses{500, 10000};
  for (size_t i = 0; i < ticks.size(); ++i) {
    const TTick& t = ticks[i];
    EXPECT_EQ(tracker.Tick(t.hintsOn, t.hovered, start + t.now, pauses), t.expected)
        << name << ", tick " << i << " at " << t.now << " ms";
  }
}

TEST(CaptionHint, ComesAfterTwiceThePauseAndGoesAfterTheHidePause) {
  constexpr auto N = TStep::None;
  constexpr auto S = TStep::Show;
  constexpr auto H = TStep::Hide;
  // 0xFFFFFF00 + 1000 wraps past zero, so these steps only match if elapsed time is still right
  // across the unsigned wrap.
  for (uint32_t start : {0u, 0xFFFFFF00u}) {  // also across a wrap of the tick counter
    RunTicks("rests on one button", start,
             {{true, 0, 0, N},
              {true, 0, 750, N},
              {true, 0, 1000, S},
              {true, 0, 1250, N},
              {true, 0, 10999, N},
              {true, 0, 11000, H},
              {true, 0, 30000, N}});
    // Leaving at 500 drops the wait, and coming back at 750 starts it over, so the hint comes at
    // 750 + 1000 = 1750, not 1000.
    RunTicks("leaves before the pause", start,
             {{true, 1, 0, N},
              {true, -1, 500, N},
              {true, 1, 750, N},
              {true, 1, 1500, N},
              {true, 1, 1750, S}});
    RunTicks("leaves while shown", start,
             {{true, 2, 0, N}, {true, 2, 1000, S}, {true, -1, 1250, H}, {true, -1, 5000, N}});
    // Moving to button 1 at 1250 hides the old hint and starts a fresh wait, giving Show at 1250 +
    // 1000 = 2250.
    RunTicks("moves to another button", start,
             {{true, 0, 0, N},
              {true, 0, 1000, S},
              {true, 1, 1250, H},
              {true, 1, 2000, N},
              {true, 1, 2250, S}});
    RunTicks("hints off", start, {{false, 0, 0, N}, {false, 0, 1000, N}, {false, 0, 60000, N}});
    RunTicks("switched off while shown", start,
             {{true, 0, 0, N}, {true, 0, 1000, S}, {false, 0, 1250, H}, {false, 0, 9000, N}});
  }
}

TEST(CaptionHint, APressOrLeavingHidesAtOnceAndTheWaitStartsOver) {
  TCaptionHintTracker tracker;
  THintPauses pauses{500, 10000};
  tracker.Tick(true, 0, 0, pauses);
  ASSERT_EQ(tracker.Tick(true, 0, 1000, pauses), TStep::Show);
  // Reset hides a shown hint once; the wait then counts from the next tick at 1250, so Show comes
  // at 2250.
  EXPECT_EQ(tracker.Reset(), TStep::Hide);
  EXPECT_EQ(tracker.Reset(), TStep::None) << "nothing left to hide";
  EXPECT_EQ(tracker.Tick(true, 0, 1250, pauses), TStep::None);
  EXPECT_EQ(tracker.Tick(true, 0, 2000, pauses), TStep::None);
  EXPECT_EQ(tracker.Tick(true, 0, 2250, pauses), TStep::Show);
}

}  // namespace
}  // namespace tessalo::skin
