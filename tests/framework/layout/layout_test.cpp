/*
 * Checks the pure layout helpers against worked rectangles, given as left, top, width and height.
 * AlignChildren returns one rectangle per item, in input order.
 */
#include "framework/layout/layout.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(AlignChildren, StacksTopBottomThenClientFillsTheRest) {
  // The main window: page control (client), bottom panel and status bar.
  std::vector<AlignItem> items = {
      {TAlign::alClient, {0, 0, 10, 10}},
      {TAlign::alBottom, {0, 500, 50, 44}},  // panel above the status bar
      {TAlign::alBottom, {0, 600, 50, 19}},  // status bar, nearest the bottom
      {TAlign::alNone, {5, 6, 7, 8}},
  };
  std::vector<Rect> r = AlignChildren({0, 0, 434, 651}, items);
  // Bottom items stack upward by their Top, the larger Top lowest: 651 - 19 = 632 for the status
  // bar, then 632 - 44 = 588 for the panel, and the client keeps the 588 pixels above them.
  EXPECT_EQ(r[2], (Rect{0, 632, 434, 19}));
  EXPECT_EQ(r[1], (Rect{0, 588, 434, 44}));
  EXPECT_EQ(r[0], (Rect{0, 0, 434, 588}));
  EXPECT_EQ(r[3], (Rect{5, 6, 7, 8}));
}

TEST(AlignChildren, TopGroupKeepsVisualOrderAndLeftRightShareRemainder) {
  std::vector<AlignItem> items = {
      {TAlign::alTop, {0, 200, 1, 30}}, {TAlign::alTop, {0, 0, 1, 20}},
      {TAlign::alLeft, {0, 0, 15, 1}},  {TAlign::alRight, {0, 0, 25, 1}},
      {TAlign::alClient, {0, 0, 1, 1}},
  };
  std::vector<Rect> r = AlignChildren({0, 0, 100, 100}, items);
  // Top items are placed by their Top, not by list order. Left and right items share the 50 pixels
  // below, and the client gets 100 - 15 - 25 = 60 between them.
  EXPECT_EQ(r[1], (Rect{0, 0, 100, 20}));
  EXPECT_EQ(r[0], (Rect{0, 20, 100, 30}));
  EXPECT_EQ(r[2], (Rect{0, 50, 15, 50}));
  EXPECT_EQ(r[3], (Rect{75, 50, 25, 50}));
  EXPECT_EQ(r[4], (Rect{15, 50, 60, 50}));
}

TEST(AlignChildren, ClientNeverGetsNegativeSize) {
  std::vector<AlignItem> items = {{TAlign::alTop, {0, 0, 1, 80}}, {TAlign::alClient, {}}};
  // An 80-pixel top item in a 50-pixel parent leaves a negative remainder, which the client gets
  // as height 0.
  std::vector<Rect> r = AlignChildren({0, 0, 50, 50}, items);
  EXPECT_EQ(r[1].height, 0);
}

TEST(AnchorBounds, FollowsAnchoredEdges) {
  struct Case {
    TAnchors anchors;
    Rect expected;
  } cases[] = {
      {akLeft | akTop, {10, 20, 30, 40}},
      {akLeft | akTop | akRight, {10, 20, 130, 40}},
      {akRight | akBottom, {110, 70, 30, 40}},
      {akLeft | akTop | akRight | akBottom, {10, 20, 130, 90}},
      {0, {60, 45, 30, 40}},
  };
  // The parent gains 100 by 50. An axis with no anchors moves the control by half the gain, so 10
  // + 50 = 60 and 20 + 25 = 45.
  for (const Case& c : cases) {
    EXPECT_EQ(AnchorBounds({10, 20, 30, 40}, {200, 100}, {300, 150}, c.anchors), c.expected)
        << "anchors " << int(c.anchors);
  }
}

TEST(AnchorBounds, StretchedControlDoesNotGoNegative) {
  // The stretch would give a width of 30 - 80 = -50, which is kept at 0.
  EXPECT_EQ(AnchorBounds({10, 0, 30, 5}, {100, 10}, {20, 10}, akLeft | akRight).width, 0);
}

TEST(SnapToEdges, SnapsOnlyWithinDistance) {
  Rect work{0, 0, 1000, 800};
  EXPECT_EQ(SnapToEdges({7, 300, 100, 100}, work, 10), (Rect{0, 300, 100, 100}));
  // Snapping moves without resizing, so a right edge at 995 lands on 1000 with left 900, and a
  // bottom edge at 805 gives top 700.
  EXPECT_EQ(SnapToEdges({895, 705, 100, 100}, work, 10), (Rect{900, 700, 100, 100}));
  // An edge exactly the snap distance away stays where it is.
  EXPECT_EQ(SnapToEdges({10, 10, 100, 100}, work, 10), (Rect{10, 10, 100, 100}));
  EXPECT_EQ(SnapToEdges({-4, -9, 100, 100}, work, 10), (Rect{0, 0, 100, 100}));
}

}  // namespace
}  // namespace tessalo
