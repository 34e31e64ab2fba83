/*
 * Builds skins from INI text and pictures, then checks the caption buttons. It covers which Button
 * sections are kept and in what order, how a button's frame count follows its strip unless given,
 * and how a help button takes the maximize button's position. It also covers how three MDI buttons
 * are cut from one strip and appended after the others.
 */
#include "skin/data/caption_buttons.h"

#include <gtest/gtest.h>

#include "skin_fixture.h"

namespace tessalo::skin {
namespace {

using testing::BuildFrom;
using testing::Plain;

// Collects the names in model order; the expectations show they come back upper-cased.
std::vector<std::string> NamesOf(const TSkinModel& skin) {
  std::vector<std::string> names;
  for (const auto& button : skin.sysButtons) {
    names.push_back(button->name);
  }
  return names;
}

TEST(CaptionButtonTest, KeptSectionsComeInFileOrderBeforeTheThreeMdiButtons) {
  TSkinModel skin = BuildFrom(
      "[Buttons]\n[Button.Radio]\n[button.checkbox]\n[Button]\n"
      "[Button2]\nAction=0\n[buttonHidden]\nAction=-1\n[ButtonShown]\nAction=-1\nVisibility=0\n"
      "[Button1]\nAction=2\n");
  // Buttons, Button.Radio, button.checkbox and bare Button are not caption buttons. Of the rest,
  // only buttonHidden, with Action -1 and no Visibility key, is dropped; ButtonShown with
  // Visibility=0 is kept.
  EXPECT_EQ(NamesOf(skin), (std::vector<std::string>{"BUTTON2", "BUTTONSHOWN", "BUTTON1",
                                                     "MDICONTROLS", "MDICONTROLS", "MDICONTROLS"}));
  const TDataSkinSysButton& shown = *skin.sysButtons[1];
  EXPECT_EQ(shown.visibility1, -1);  // the default for Action -1
  EXPECT_EQ(skin.sysButtons[0]->visibility1, 0);
  EXPECT_EQ(skin.sysButtons[0]->combineOp, -1);
}

TEST(CaptionButtonTest, FrameCountFollowsTheStripShapeUnlessGiven) {
  TSkinModel skin = BuildFrom(
      "[Button0]\nButtonImage=three.bmp\n[Button1]\nButtonImage=six.bmp\n"
      "[Button2]\nButtonImage=three.bmp\nAction=-2\n[Button3]\nButtonImage=three.bmp\nframe=4\n"
      "[Button4]\nAction=3\nButtonImage=three.bmp\n[Button5]\nAction=11\nButtonImage=three.bmp\n"
      "frame=3\n[Button6]\n",
      {{"three.bmp", Plain(57, 15, 1)}, {"six.bmp", Plain(60, 15, 2)}});
  // Without a frame key, the count comes from the picture's shape. A negative action or a missing
  // picture gives 6. The icon button (Action 3) drops its picture, while Action 11 with an
  // explicit frame keeps its picture.
  const auto& b = skin.sysButtons;
  EXPECT_EQ(b[0]->frame, 3);  // 57 / 15 = 3.8
  EXPECT_EQ(b[1]->frame, 6);  // 4.0
  EXPECT_EQ(b[2]->frame, 6);  // a negative action always gets 6
  EXPECT_EQ(b[3]->frame, 4);  // the key wins
  EXPECT_EQ(b[4]->frame, 3);
  EXPECT_TRUE(b[4]->bitmap.IsEmpty());  // the icon button shows the window's icon
  EXPECT_EQ(b[5]->frame, 3);
  EXPECT_FALSE(b[5]->bitmap.IsEmpty());  // an explicit frame keeps the image
  EXPECT_EQ(b[6]->frame, 6);             // no image at all
}

TEST(CaptionButtonTest, HelpButtonTakesThePlaceOfTheMaximizeButton) {
  // Here the help button (Action 4) comes before any maximize button (Action 1), so its own Xcoord
  // and Ycoord are replaced by zero. In the later order it copies 60 and 5.
  TSkinModel early = BuildFrom(
      "[Button0]\nAction=4\nXcoord=9\nYcoord=9\n"
      "[Button1]\nAction=1\nVisibility=2\nXcoord=60\nYcoord=5\n");
  EXPECT_EQ(early.sysButtons[0]->xCoord, 0);  // no maximize button recorded yet
  EXPECT_EQ(early.sysButtons[0]->yCoord, 0);
  TSkinModel late = BuildFrom(
      "[Button0]\nAction=1\nVisibility=2\nXcoord=60\nYcoord=5\n"
      "[Button1]\nAction=4\nXcoord=9\nYcoord=9\n");
  EXPECT_EQ(late.sysButtons[1]->xCoord, 60);
  EXPECT_EQ(late.sysButtons[1]->yCoord, 5);
}

TEST(CaptionButtonTest, MdiButtonsAreCutFromTheMdiControlsStrip) {
  // w = 48 / 12 = 4: three 16-pixel slices, each a colour of its own.
  TPixelImage strip(48, 5);
  for (int x = 0; x < 48; ++x) {
    for (int y = 0; y < 5; ++y) {
      strip.SetPixel(x, y, 0x100 * (x / 16 + 1));
    }
  }
  TSkinModel skin = BuildFrom("[MDICONTROLS]\nImage=mdi.bmp\n", {{"mdi.bmp", strip}});
  ASSERT_EQ(skin.sysButtons.size(), 3u);
  // The appended buttons take actions 7, 8 and 9, the value 100 for align and both visibilities,
  // frame 4, and x positions 24, 16 and 8. Each gets its own 16 x 5 slice.
  for (int i = 0; i < 3; ++i) {
    const TDataSkinSysButton& button = *skin.sysButtons[i];
    EXPECT_EQ(button.action, 7 + i);
    EXPECT_EQ(button.align, 100);
    EXPECT_EQ(button.visibility, 100);
    EXPECT_EQ(button.visibility1, 100);
    EXPECT_EQ(button.frame, 4);
    EXPECT_EQ(button.xCoord, 8 * (3 - i));
    ASSERT_EQ(button.bitmap.Dimensions(), (Size{16, 5}));
    EXPECT_EQ(button.bitmap.Pixel(0, 0), 0x100u * (i + 1));
    EXPECT_EQ(button.bitmap.Pixel(15, 4), 0x100u * (i + 1));
  }
  // An empty INI still appends the three buttons, with empty pictures.
  EXPECT_TRUE(BuildFrom("").sysButtons[0]->bitmap.IsEmpty());
}

}  // namespace
}  // namespace tessalo::skin
