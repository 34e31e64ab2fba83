/*
 * Tests the layout rules of a skinned window frame. FrameSizesOf turns the skin's border images
 * into frame thicknesses, and FrameHitTest classifies a point of the window. LayoutCaptionButtons
 * picks and places caption buttons for a window's traits, CaptionButtonFrame picks a button's
 * picture for its state, and TitleBox places the caption text. Border and Button build skin parts
 * with blank images of a given size, so only sizes, frame counts and codes matter.
 */
#include "skin/frame/frame_layout.h"

#include <gtest/gtest.h>

namespace tessalo::skin {
namespace {

std::unique_ptr<TDataSkinBorder> Border(int width, int height, int frames) {
  auto border = std::make_unique<TDataSkinBorder>();
  border->bitmap = TPixelImage(width, height);
  border->frame = frames;
  return border;
}

TSkinModel FrameSkin() {
  TSkinModel skin;
  skin.borderTop = Border(120, 58, 2);
  skin.borderBottom = Border(40, 8, 2);
  skin.borderLeft = Border(8, 46, 2);
  skin.borderRight = Border(10, 46, 2);
  return skin;
}

TEST(FrameLayout, BordersAreOneFrameOfTheirImages) {
  TSkinModel skin = FrameSkin();
  // Sizes read left, top, right, bottom: top is 58 high over 2 frames = 29 and bottom 8 / 2 = 4,
  // while the side images split their widths, left 8 / 2 = 4 and right 10 / 2 = 5; NoCaption gives
  // all zeros.
  EXPECT_EQ(FrameSizesOf(skin, TFrameKind::Sizable), (TFrameSizes{4, 29, 5, 4}));
  EXPECT_EQ(FrameSizesOf(skin, TFrameKind::NoCaption), TFrameSizes{});
  skin.borderRight.reset();
  skin.borderLeft->frame = 0;  // a missing count is one frame
  // The left border now counts its whole 8 px width, and the removed right border gives 0.
  EXPECT_EQ(FrameSizesOf(skin, TFrameKind::Dialog), (TFrameSizes{8, 29, 0, 4}));
}

TEST(FrameLayout, HostileBorderSizesAreCapped) {
  TSkinModel skin = FrameSkin();
  // A single-frame top image 30000 px high must not give a 30000 px frame.
  skin.borderTop = Border(4, 30000, 1);
  TFrameSizes sizes = FrameSizesOf(skin, TFrameKind::Sizable);
  EXPECT_LE(sizes.top, 512);
  // Huge window and text widths check that placing the title cannot overflow into a negative
  // width.
  Rect box = TitleBox(nullptr, {}, 2000000000, sizes, 2000000000, 16);
  EXPECT_GE(box.width, 0);
}

TEST(FrameLayout, EveryPointOfTheFrameHasTheSkinsAnswer) {
  // A 4 px frame with a 30 px top band around a 400 x 300 window.
  TFrameSizes frame{4, 30, 4, 4};
  TWindowTraits normal;
  TWindowTraits maximized;
  maximized.maximized = true;
  TWindowTraits dialog;
  dialog.kind = TFrameKind::Dialog;
  Size window{400, 300};
  struct Case {
    const char* where;
    const TWindowTraits& traits;
    int x, y, expected;
  };
  // (1, 292) is 8 px above the bottom yet answers bottom-left, so a corner reaches further along
  // an edge than the 4 px border; x 400 is one past the window and answers nowhere; maximized and
  // dialog frames answer caption or plain border and never a resize edge.
  const Case cases[] = {
      {"client", normal, 200, 150, kHitClient},
      {"caption", normal, 200, 15, kHitCaption},
      {"between caption buttons", normal, 340, 15, kHitCaption},
      {"top band", normal, 200, 1, kHitTop},
      {"left border", normal, 1, 150, kHitLeft},
      {"right border", normal, 398, 150, kHitRight},
      {"bottom border", normal, 200, 298, kHitBottom},
      {"top-left corner", normal, 0, 0, kHitTopLeft},
      {"top-right corner", normal, 399, 2, kHitTopRight},
      {"bottom-left corner", normal, 2, 297, kHitBottomLeft},
      {"bottom-right corner", normal, 397, 299, kHitBottomRight},
      {"left border near the bottom", normal, 1, 292, kHitBottomLeft},
      {"outside", normal, 400, 10, kHitNowhere},
      {"maximized top band", maximized, 200, 1, kHitCaption},
      {"maximized border", maximized, 1, 150, kHitBorder},
      {"dialog border", dialog, 398, 150, kHitBorder},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameHitTest(window, frame, c.traits, c.x, c.y), c.expected) << c.where;
  }
}

std::unique_ptr<TDataSkinSysButton> Button(int action, int align, int x, int visibility,
                                           int visibility1) {
  auto button = std::make_unique<TDataSkinSysButton>();
  button->action = action;
  button->align = align;
  button->xCoord = x;
  button->yCoord = 5;
  button->visibility = visibility;
  button->visibility1 = visibility1;
  button->frame = 4;
  button->bitmap = TPixelImage(80, 20);
  return button;
}

TEST(FrameLayout, CaptionButtonsFollowTheWindowsBoxesAndState) {
  TSysButtonList buttons;
  buttons.push_back(Button(kActionIcon, 0, 7, 0, 0));
  buttons.back()->bitmap = TPixelImage();
  buttons.push_back(Button(kActionClose, 1, 36, 0, 0));
  buttons.push_back(Button(kActionMaximize, 1, 68, 2, 8));
  buttons.push_back(Button(kActionMaximize, 1, 68, 1, 8));  // restore
  buttons.push_back(Button(kActionMinimize, 1, 100, 6, 0));
  buttons.push_back(Button(kActionHelp, 1, 68, 10, 10));
  buttons.push_back(Button(kActionHelp, 1, 68, 0, 201));

  auto actions = [&](const TWindowTraits& traits) {
    std::vector<int> seen;
    for (const TCaptionButtonSlot& slot :
         LayoutCaptionButtons(buttons, traits, 400, {28, 8, 100, 14}, {16, 16})) {
      // Each slot packs as its action times ten plus the last digit of its left edge: close at x
      // 36, aligned right, sits at 400 - 36 = 364 and packs as 4.
      seen.push_back(slot.button->action * 10 + slot.rect.left % 10);
    }
    return seen;
  };
  TWindowTraits normal;
  // icon at 7, close at 364, maximize at 332, minimize at 300, help (code 201) at 332
  EXPECT_EQ(actions(normal), (std::vector<int>{37, 4, 12, 20, 42}));
  TWindowTraits maximized;
  maximized.maximized = true;
  EXPECT_EQ(actions(maximized), (std::vector<int>{37, 4, 12, 20, 42}));
  // For a maximized window the third slot holds the button with visibility 1, not the one with
  // visibility 2.
  EXPECT_EQ(LayoutCaptionButtons(buttons, maximized, 400, {}, {16, 16})[2].button, buttons[3].get())
      << "the restore picture replaces maximize";
  TWindowTraits noBoxes;
  noBoxes.minimizeBox = noBoxes.maximizeBox = false;
  noBoxes.helpBox = true;
  // Minimize (code 6) still shows, disabled, for a window with a system menu.
  EXPECT_EQ(actions(noBoxes), (std::vector<int>{37, 4, 20, 42, 42}));
  TWindowTraits noSysMenu;
  noSysMenu.sysMenu = false;
  std::vector<TCaptionButtonSlot> slots =
      LayoutCaptionButtons(buttons, noSysMenu, 400, {}, {16, 16});
  // Of the five slots a normal window gets, only close drops out.
  ASSERT_EQ(slots.size(), 4u) << "no close button without a system menu";
  EXPECT_FALSE(slots[1].enabled) << "maximize needs the system menu";
  TWindowTraits dialog;
  dialog.kind = TFrameKind::Dialog;
  EXPECT_EQ(actions(dialog).front(), 4) << "dialogs show no icon";
}

TEST(FrameLayout, CaptionButtonFrameByState) {
  struct Case {
    TButtonState state;
    bool enabled, active;
    int frames, expected;
  };
  // With four pictures: 1 resting, 2 pressed, 3 hot, 4 inactive or disabled; with two, only hot
  // gets picture 2; a single picture serves every state.
  const Case cases[] = {
      {TButtonState::Normal, true, true, 4, 1}, {TButtonState::Pressed, true, true, 4, 2},
      {TButtonState::Hot, true, true, 4, 3},    {TButtonState::Normal, true, false, 4, 4},
      {TButtonState::Hot, false, true, 4, 4},   {TButtonState::Normal, true, false, 2, 1},
      {TButtonState::Hot, true, true, 2, 2},    {TButtonState::Normal, false, true, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaptionButtonFrame(c.state, c.enabled, c.active, c.frames), c.expected)
        << int(c.state) << " enabled " << c.enabled << " active " << c.active << " frames "
        << c.frames;
  }
}

TEST(FrameLayout, TitleBoxByAlignment) {
  TDataSkinTitle title;
  title.margins = {28, 4, 108, 0};
  TFrameSizes frame{4, 30, 4, 4};
  TWindowTraits normal;
  // Left alignment starts at the left margin, 28.
  EXPECT_EQ(TitleBox(&title, normal, 400, frame, 100, 14), (Rect{28, 10, 100, 14}));
  title.textAlignment = 1;
  // Centring uses the whole window: (400 - 100) / 2 = 150.
  EXPECT_EQ(TitleBox(&title, normal, 400, frame, 100, 14).left, 150);
  title.textAlignment = 2;
  // Right alignment ends at the right margin: 400 - 108 - 100 = 192.
  EXPECT_EQ(TitleBox(&title, normal, 400, frame, 100, 14).left, 192);
  title.textAlignment = 0;
  // Text 500 wide is cut at 400 - 108 = 292.
  EXPECT_EQ(TitleBox(&title, normal, 400, frame, 500, 14).Right(), 292)
      << "cut clear of the caption buttons";
  TWindowTraits dialog;
  dialog.kind = TFrameKind::Dialog;
  EXPECT_EQ(TitleBox(&title, dialog, 400, frame, 100, 14).left, 12);
}

}  // namespace
}  // namespace tessalo::skin
