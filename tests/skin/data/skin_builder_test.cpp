/*
 * Builds skins from INI text and pictures through BuildFrom and checks the TSkinModel that
 * results. Each test packs a real store with the fixture, so the whole load path runs. The areas
 * covered are borders, the colour table and colour lists, the generic element keys, the built-in
 * track grooves, the check and radio frame counts, the title text, the caption sample colour and
 * the toolbar gradient. Colours the skin leaves out are compared with SystemColour values rather
 * than fixed numbers.
 */
#include "skin/data/skin_builder.h"

#include <gtest/gtest.h>

#include "skin/data/colour_table.h"
#include "skin/primitives/gradient.h"
#include "skin_fixture.h"

namespace tessalo::skin {
namespace {

using testing::BuildFrom;
using testing::Plain;
using testing::TestSystemColour;

TEST(SkinBorderTest, SideAndEdgeBordersTakeTheirKeysFromPersonality) {
  // The Top key names "dir\\T.bmp" while the store holds "t.bmp". The 20x30 size checked below
  // shows that the folder part is dropped and the name matched without regard to case.
  TSkinModel skin = BuildFrom(
      "[Personality]\nLeft=l.bmp\nLeftTopHeight=30\nLeftBotHeight=4\nLeftFrame=2\n"
      "LeftStretch=7\nLeftTrans=0\nTop=dir\\T.bmp\nTopTopHeight=6\nTopBotHeight=5\n",
      {{"l.bmp", Plain(8, 40, 1)}, {"t.bmp", Plain(20, 30, 2)}});
  ASSERT_TRUE(skin.borderLeft);
  EXPECT_EQ(skin.borderLeft->name, "Left");
  // The side border's TopHeight and BotHeight fill the second and fourth margins, while the top
  // border's fill the first and third.
  EXPECT_EQ(skin.borderLeft->margins, (TMargins{0, 30, 0, 4}));
  EXPECT_EQ(skin.borderLeft->frame, 2);
  EXPECT_EQ(skin.borderLeft->tile, 1);  // stretch values above 1 become 1
  EXPECT_EQ(skin.borderLeft->trans, 0);
  EXPECT_EQ(skin.borderLeft->bitmap.Dimensions(), (Size{8, 40}));

  ASSERT_TRUE(skin.borderTop);
  EXPECT_EQ(skin.borderTop->margins, (TMargins{6, 0, 5, 0}));
  EXPECT_EQ(skin.borderTop->frame, 1);  // defaults: one frame, stretched, transparent
  EXPECT_EQ(skin.borderTop->tile, 1);
  EXPECT_EQ(skin.borderTop->trans, 1);
  EXPECT_EQ(skin.borderTop->bitmap.Dimensions(), (Size{20, 30}));

  // Right and Bottom have no keys at all, so they stay null rather than getting a default border.
  EXPECT_FALSE(skin.borderRight);
  EXPECT_FALSE(skin.borderBottom);
}

TEST(SkinColourTest, GivenSlotsAreFlaggedAndOthersNameSystemColours) {
  TSkinModel skin = BuildFrom(
      "[Colours]\nButtonFace=241 242 244\nHilight=52 116 196\n"
      "[Colour1]\ncolor=1 2 3\n[COLOURS2]\n[colour]\n[Customcolors]\nColor3=9 9 9\n");
  const TSkinColourTable& colours = skin.colours;
  // "241 242 244" puts the first number, red, in the lowest byte, giving 0xF4F2F1. Hilight follows
  // the same rule: 52 116 196 becomes 0xC47434.
  EXPECT_EQ(colours[kButtonFace], 0xF4F2F1u);
  EXPECT_TRUE(colours.given[kButtonFace]);
  EXPECT_EQ(colours[kHilight], 0xC47434u);
  EXPECT_EQ(colours[kWindowText], SystemColour(kSysWindowText));
  EXPECT_FALSE(colours.given[kWindowText]);
  EXPECT_EQ(colours[kButtonlight], SystemColour(kSysButtonHighlight));
  EXPECT_EQ(colours[kButtonDkShadow], SystemColour(kSys3dDarkShadow));
  EXPECT_EQ(colours[kTitleTextNoActive], SystemColour(kSysInactiveCaptionText));
  // The menu bar falls back to the button face this skin gave.
  EXPECT_EQ(colours[kMenubar], 0xF4F2F1u);
  // The menu bar gets the face value as a fallback but is still not flagged as given.
  EXPECT_FALSE(colours.given[kMenubar]);

  // "Colours" itself is not a list entry; a list section without a colour gets the
  // window-text colour.
  ASSERT_EQ(skin.colourList.size(), 3u);
  // [Colour1], [COLOURS2] and [colour] all count as list sections whatever their case, so the list
  // has three entries. Only the first has a color key (1 2 3 becomes 0x030201); the other two get
  // window text. [Customcolors] is kept apart from the list.
  EXPECT_EQ(skin.colourList[0], 0x030201u);
  EXPECT_EQ(skin.colourList[1], SystemColour(kSysWindowText));
  EXPECT_EQ(skin.colourList[2], SystemColour(kSysWindowText));
  // Color3 fills slot 3 of the custom colours, and slot 0, which was never given, stays white.
  EXPECT_EQ(skin.customColours[3], 0x090909u);
  EXPECT_EQ(skin.customColours[0], 0xFFFFFFu);
}

TEST(SkinColourTest, MenuBarWithoutAnyButtonFaceFollowsTheSystemButtonFace) {
  TSkinModel skin = BuildFrom("[Colours]\n");
  EXPECT_EQ(skin.colours[kMenubar], SystemColour(kSysButtonFace));
}

TEST(SkinElementTest, GenericKeysAndFrameCountsFollowTheMemberTable) {
  TSkinModel skin = BuildFrom(
      "[Colours]\nButtonText=1 1 1\n"
      "[Tab.Pane]\nImage=p.bmp\nLeftWidth=6\nTopHeight=3\nRightWidth=5\nBottomHeight=9\n"
      "[Tabs]\nImage=t.bmp\nBorder=p.bmp\nTile=2\nFrame=9\nNormalColour=2\nNormalColour2=5 6 7\n"
      "[Headerbar]\nImage=t.bmp\n"
      "[HorzScrollThumb]\nImage=t.bmp\n[VertScrollThumb]\nImage=t.bmp\nFrameCount=2\n"
      "[Progress]\nBitmap=t.bmp\nStyle=1\nTile=5\n"
      "[MenuItem]\nImage=\n[ExtraImages]\nImage=missing.bmp\n",
      {{"p.bmp", Plain(12, 12, 3)}, {"t.bmp", Plain(50, 10, 4)}});
  ASSERT_TRUE(skin.tabPane);
  // LeftWidth=6, RightWidth=5 and BottomHeight=9 are each cut to 4, while TopHeight=3 is kept as
  // it is.
  EXPECT_EQ(skin.tabPane->margins, (TMargins{4, 3, 4, 4}));  // drawn with at most 4
  ASSERT_TRUE(skin.tabs);
  // Frame=9 in the section still yields 5 for tabs. Headerbar and the horizontal thumb get 5 and 3
  // without any key, and only the vertical thumb's FrameCount=2 is taken as written.
  EXPECT_EQ(skin.tabs->frame, 5);
  EXPECT_EQ(skin.tabs->tile, 0);  // above 1 becomes 0
  // A lone number is kept as a colour index. A missing one is -1, and a three-number value is
  // packed as RGB: 5 6 7 becomes 0x070605.
  EXPECT_EQ(skin.tabs->normalColour, 2);
  EXPECT_EQ(skin.tabs->mouseOverColour, -1);
  EXPECT_EQ(skin.tabs->normalColour2, 0x070605u);
  EXPECT_EQ(skin.tabs->pressedColour2, 0x010101u);  // the skin's button text
  // The Border key loads the second picture as the mask, so its size is p.bmp's 12x12, not the
  // 50x10 image.
  EXPECT_EQ(skin.tabs->mask.Dimensions(), (Size{12, 12}));
  ASSERT_TRUE(skin.headerbar);
  EXPECT_EQ(skin.headerbar->frame, 5);
  EXPECT_EQ(skin.horzScrollThumb->frame, 3);
  EXPECT_EQ(skin.vertScrollThumb->frame, 2);
  ASSERT_TRUE(skin.progress);
  // Progress reads its picture from Bitmap rather than Image.
  EXPECT_EQ(skin.progress->frame, 1);
  EXPECT_EQ(skin.progress->tile, 1);  // the progress bar's above-1 rule gives 1
  // No image value: absent. A value naming no entry: present with an empty picture.
  EXPECT_FALSE(skin.menuItem);
  // Any message would fail the test through BuildFrom, so a name with no store entry is also
  // passed over without a message.
  ASSERT_TRUE(skin.extraImages);
  EXPECT_TRUE(skin.extraImages->bitmap.IsEmpty());
  EXPECT_FALSE(skin.scrollArrows);
  EXPECT_FALSE(skin.menuBar);
}

// An empty INI still yields both track elements, drawn from built-in pictures: 16x4 horizontal,
// 4x16 vertical, with margins of 3.
TEST(SkinElementTest, MissingTracksAreReplacedByTheBuiltInGrooves) {
  TSkinModel skin = BuildFrom("");
  ASSERT_TRUE(skin.track);
  EXPECT_EQ(skin.track->bitmap.Dimensions(), (Size{16, 4}));
  EXPECT_EQ(skin.track->margins, (TMargins{3, 3, 3, 3}));
  EXPECT_EQ(skin.track->frame, 1);
  ASSERT_TRUE(skin.trackVert);
  EXPECT_EQ(skin.trackVert->bitmap.Dimensions(), (Size{4, 16}));
  for (uint32_t colour : skin.track->bitmap.Pixels()) {
    EXPECT_TRUE(colour == 0x808080 || colour == 0xC0C0C0 || colour == 0xFFFFFF);
  }
}

// Without a frame key, the frame count is the picture width divided by its height.
TEST(SkinElementTest, CheckAndRadioFrameCountsComeFromTheGlyphSize) {
  TSkinModel low = BuildFrom("[Buttons]\nCheckButton=c.bmp\nRadioButton=r.bmp\n",
                             {{"c.bmp", Plain(156, 13, 1)}, {"r.bmp", Plain(26, 13, 1)}});
  EXPECT_EQ(low.buttons->checkButtonFrame, 12);  // 156 / 13
  EXPECT_EQ(low.buttons->radioButtonFrame, 4);   // 26 / 13 = 2, at least 4
  // An explicit RadioButtonFrame key is used even though no radio picture is given, and it is not
  // raised to 4.
  TSkinModel high = BuildFrom("[Buttons]\nCheckButton=c.bmp\nRadioButtonFrame=3\n",
                              {{"c.bmp", Plain(128, 16, 1)}});
  EXPECT_EQ(high.buttons->checkButtonFrame, 8);  // 128 / 16
  EXPECT_EQ(high.buttons->radioButtonFrame, 3);
  EXPECT_EQ(high.buttons->frame, 5);
}

TEST(SkinTitleTest, TextColoursNeedAllThreeComponents) {
  TSkinModel skin = BuildFrom(
      "[Personality]\nTextShift=28\nTextShiftVert=2\nTextRightClip=100\nTextAlignment=1\n"
      "ActiveTextR=300\nActiveTextG=2\nActiveTextB=3\nInActiveTextR=1\nInActiveTextG=2\n"
      "[Fonts]\nFontHeight=16\n");
  ASSERT_TRUE(skin.title);
  // TextShift, TextShiftVert and TextRightClip fill the left, top and right margins. The bottom
  // margin stays 0.
  EXPECT_EQ(skin.title->margins, (TMargins{28, 2, 100, 0}));
  EXPECT_EQ(skin.title->textAlignment, 1);
  EXPECT_EQ(skin.title->fontHeight, 16);
  EXPECT_EQ(skin.title->frame, 2);
  // ActiveTextR=300 keeps only its low byte: 300 - 256 = 44 = 0x2C. The inactive colour lacks its
  // B key, so it is marked not given.
  EXPECT_EQ(skin.title->activeText, 0x03022Cu);
  EXPECT_EQ(skin.title->inActiveText, kColourNotGiven);
  // With no [Fonts] section the title font height is 14.
  EXPECT_EQ(BuildFrom("").title->fontHeight, 14);
}

TEST(SkinTitleTest, SampleColourIsTakenAThirdIntoTheActiveCaption) {
  TPixelImage top(30, 20, 0x111111);  // two stacked frames of 10 rows
  // The one odd pixel sits at x = 30 / 3 = 10 and y = 10 / 3 = 3 inside the first 10-row frame.
  // The expected value matches only if exactly that point is read.
  top.SetPixel(10, 3, 0x336699);
  TSkinModel skin = BuildFrom("[Personality]\nTop=top.bmp\nTopFrame=2\n", {{"top.bmp", top}});
  EXPECT_EQ(skin.titleSampleColour, 0x336699u);
  // Without a Top picture the sample is the system button face.
  EXPECT_EQ(BuildFrom("").titleSampleColour, SystemColour(kSysButtonFace));
}

TEST(SkinToolbarTest, GradientRunsFromLightFaceToATintOfTheCaption) {
  struct TCase {
    uint32_t sample;
    uint32_t bottom;
  } cases[] = {
      // Light grey: measure 0, so the bottom is 15 % grey over the sample.
      {0xE0E0E0, 0xD2D2D2},
      // Saturated blue: measure 255, weight (5625 - 6375) / 140 + 50 = 45 %.
      {0xFF0000, 0xFF8C8C},
  };
  // Each case uses a one-colour Top picture, so the caption sample equals c.sample. Only the
  // gradient's bottom end differs between cases.
  for (const TCase& c : cases) {
    TPixelImage top(3, 3, c.sample);
    TSkinModel skin = BuildFrom("[Colours]\nButtonFace=200 200 200\n[Personality]\nTop=t.bmp\n",
                                {{"t.bmp", top}});
    ASSERT_TRUE(skin.toolbarBack);
    EXPECT_EQ(skin.toolbarBack->name, "Toolbar");
    // The toolbar background is a generated 10x40 picture named "Toolbar", not one taken from the
    // store.
    EXPECT_EQ(skin.toolbarBack->bitmap.Dimensions(), (Size{10, 40}));
    // 15 % of the face over white: 255 - 0.15 * 55 = 246.75, rounded 247.
    EXPECT_EQ(skin.toolbarBack->bitmap.Pixel(0, 0), 0xF7F7F7u);
    // The bottom-right pixel must equal the last step of a 40-step gradient from the top colour to
    // the expected bottom colour. The sample is printed in hex on failure.
    EXPECT_EQ(skin.toolbarBack->bitmap.Pixel(9, 39), GradientList(40, 0xF7F7F7, c.bottom).back())
        << std::hex << c.sample;
  }
}

}  // namespace
}  // namespace tessalo::skin
