/*
 * Tests LayOutClassicDialog, which places the classic error dialog's controls according to a
 * TClassicParts choice of which parts show. One case shows nothing optional, the other shows
 * everything, and both check stacking order, margins and the resulting client height rather than
 * exact coordinates.
 */
#include "crash/dialogs/classic_layout.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

TEST(ClassicLayout, WithoutSendingOnlyTheSecondButtonSitsAtTheRight) {
  TClassicLayout layout = LayOutClassicDialog({});
  // Parts that are not shown come back as zero rectangles.
  EXPECT_EQ(layout.sendButton, TDialogRect{});
  EXPECT_EQ(layout.email, TDialogRect{});
  EXPECT_EQ(layout.sendingText, TDialogRect{});
  EXPECT_EQ(layout.secondButton.x + layout.secondButton.width, 8 + 397);
  EXPECT_EQ(layout.message.y, 59);
  EXPECT_GT(layout.secondButton.y, layout.message.y + layout.message.height);
  // The client height is the bottom of the last button plus the 8-pixel margin.
  EXPECT_EQ(layout.clientHeight, layout.secondButton.y + layout.secondButton.height + 8);
}

TEST(ClassicLayout, ShownPartsFollowEachOtherDownwardsAtTheLeftMargin) {
  TClassicParts parts{true, true, true, true, true, true, 24, 20, 150, 40};
  TClassicLayout layout = LayOutClassicDialog(parts);
  const TDialogRect* order[] = {&layout.message,     &layout.exitCheck,  &layout.sendingTitle,
                                &layout.sendingText, &layout.linkText,   &layout.stepsLabel,
                                &layout.steps,       &layout.emailLabel, &layout.email,
                                &layout.secondButton};
  for (size_t i = 1; i < std::size(order); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(order[i]->y, order[i - 1]->y + order[i - 1]->height);
  }
  // The last entry, secondButton, is left out because it sits at the right rather than at the
  // margin.
  for (size_t i = 0; i + 1 < std::size(order); ++i) {
    EXPECT_EQ(order[i]->x, 8);
  }
  EXPECT_EQ(layout.link.y, layout.linkText.y);
  EXPECT_GT(layout.link.x, layout.linkText.x + layout.linkText.width - 1);
  EXPECT_EQ(layout.sendButton.y, layout.secondButton.y);
  EXPECT_LT(layout.sendButton.x + layout.sendButton.width, layout.secondButton.x + 1);
  EXPECT_EQ(layout.customButton.x, 8);
  EXPECT_GT(layout.clientHeight, LayOutClassicDialog({}).clientHeight);
  // The header's top is (51 - 24) / 2 = 13, with 24 taken from the first size in parts.
  EXPECT_EQ(layout.header.y, (51 - 24) / 2);
}

}  // namespace
}  // namespace tessalo
