/*
 * Checks how the combo box pictures are assembled from the sunk edge, the combo button and the
 * arrow strip. Each frame of the combined picture holds the edge, an open key-colour text area,
 * and the button with the arrow centred on it. The file also checks the arrow square cut back out
 * of that result and the mirrored edge for right-to-left boxes. Finally it checks the fallback
 * when no edge exists, and that extreme margins still build and draw at the requested size.
 */
#include "skin/data/combo_images.h"

#include <gtest/gtest.h>

#include "skin/primitives/colour_arithmetic.h"
#include "skin/primitives/image_transforms.h"
#include "skin/primitives/slice_builders.h"
#include "skin_fixture.h"

namespace tessalo::skin {
namespace {

using testing::BuildFrom;

// Frame k of a strip is colour base + k.
TPixelImage Strip(int frames, int width, int height, uint32_t base) {
  // x / width + 1 numbers slices from 1, so no pixel ever equals base itself.
  TPixelImage image(frames * width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      image.SetPixel(x, y, base + static_cast<uint32_t>(x / width + 1));
    }
  }
  return image;
}

// Distinct high bytes keep the three sources apart in the combined picture, and adding a frame
// number of at most 5 never reaches the next base.
constexpr uint32_t kEdge = 0x100000;
constexpr uint32_t kButton = 0x200000;
constexpr uint32_t kArrow = 0x300000;

// The edge has 1-pixel top and bottom heights, and ExtraImages supplies the 5-frame arrow strip.
const char kComboIni[] =
    "[Colours]\nButtonFace=10 20 30\n"
    "[SunkEdge]\nImage=edge.bmp\nTopHeight=1\nBottomHeight=1\n"
    "[ComboButton]\nImage=button.bmp\n[ExtraImages]\nImage=arrow.bmp\n";

TSkinModel ComboSkin() {
  return BuildFrom(kComboIni, {{"edge.bmp", Strip(4, 10, 21, kEdge)},
                               {"button.bmp", Strip(4, 6, 21, kButton)},
                               {"arrow.bmp", Strip(5, 3, 3, kArrow)}});
}

TEST(ComboImageTest, EachStateHoldsEdgeButtonAndArrowAroundAnOpenTextArea) {
  // The scroll arrow is 17 wide, so the button takes the rightmost 19 pixels.
  TSkinModel skin = ComboSkin();
  ASSERT_TRUE(skin.comboButton);
  const TPixelImage& combined = skin.comboButton->bitmap;
  // Four frames of 50 pixels each. In a frame, the edge occupies columns 0 to 30 with the
  // key-colour text area inside it, and the 19-wide button occupies columns 31 to 49.
  ASSERT_EQ(combined.Dimensions(), (Size{200, 21}));
  for (uint32_t k = 1; k <= 4; ++k) {
    int x0 = 50 * static_cast<int>(k - 1);
    SCOPED_TRACE(k);
    EXPECT_EQ(combined.Pixel(x0, 0), kEdge + k);
    EXPECT_EQ(combined.Pixel(x0 + 1, 10), kEdge + k);
    EXPECT_EQ(combined.Pixel(x0 + 2, 2), kKeyColour);    // text area, from (2, 2) ...
    EXPECT_EQ(combined.Pixel(x0 + 29, 17), kKeyColour);  // ... to (30, 18) exclusive
    EXPECT_EQ(combined.Pixel(x0 + 30, 10), kEdge + k);
    EXPECT_EQ(combined.Pixel(x0 + 2, 18), kEdge + k);
    EXPECT_EQ(combined.Pixel(x0 + 31, 0), kButton + k);
    EXPECT_EQ(combined.Pixel(x0 + 49, 20), kButton + k);
    // The 3 x 3 arrow is centred in the button: (31 + 8, 9).
    EXPECT_EQ(combined.Pixel(x0 + 39, 9), kArrow + k);
    EXPECT_EQ(combined.Pixel(x0 + 41, 11), kArrow + k);
    // The column just left of the arrow is still button colour, so the arrow starts exactly at x0
    // + 39.
    EXPECT_EQ(combined.Pixel(x0 + 38, 9), kButton + k);
  }
  EXPECT_EQ(skin.comboButton->style, 2);
  EXPECT_EQ(skin.comboButton->frame, 4);
  // The sunk edge below gets these margins with left and right swapped.
  EXPECT_EQ(skin.comboButton->margins, (TMargins{2, 1, 21, 1}));
  // The edge element becomes the mirror image, for right-to-left combo boxes.
  ASSERT_TRUE(skin.sunkEdge);
  EXPECT_EQ(skin.sunkEdge->bitmap, MirrorH(combined));
  EXPECT_EQ(skin.sunkEdge->margins, (TMargins{21, 1, 2, 1}));
  // The mask is the mirrored original button, taken before combining.
  EXPECT_EQ(skin.comboButton->mask, MirrorH(Strip(4, 6, 21, kButton)));
}

TEST(ComboImageTest, ArrowIsCutFromTheButtonOfEachState) {
  TSkinModel skin = ComboSkin();
  ASSERT_TRUE(skin.comboArrow);
  EXPECT_EQ(skin.comboArrow->name, "ComboxArrow");
  EXPECT_EQ(skin.comboArrow->frame, 4);
  const TPixelImage& arrow = skin.comboArrow->bitmap;
  // There are four squares of 17, one for each button frame: the button's 21 rows minus the 2 rows
  // above and 2 below.
  ASSERT_EQ(arrow.Dimensions(), (Size{68, 17}));
  for (uint32_t k = 1; k <= 4; ++k) {
    int x0 = 17 * static_cast<int>(k - 1);
    SCOPED_TRACE(k);
    // Square k starts at (50 k - 19, 2) of the combined picture.
    EXPECT_EQ(arrow.Pixel(x0, 0), kButton + k);
    // Pixel (8, 7) of a square is (31 + 8, 2 + 7) = (39, 9) of its frame, the arrow's top-left
    // corner.
    EXPECT_EQ(arrow.Pixel(x0 + 8, 7), kArrow + k);
    EXPECT_EQ(arrow.Pixel(x0 + 16, 16), kButton + k);
  }
}

TEST(ComboImageTest, WithoutAnEdgeTheArrowIsTheButtonOnTheButtonFace) {
  TPixelImage button = Strip(4, 6, 21, kButton);
  // Pure key colour in the button becomes ButtonFace 10 20 30, read as 0x1E140A with red in the
  // low byte. A colour only near magenta is left alone.
  button.SetPixel(3, 3, kKeyColour);
  button.SetPixel(4, 3, kKeyColour + 0x100);  // not pure magenta: kept
  TSkinModel skin = BuildFrom("[Colours]\nButtonFace=10 20 30\n[ComboButton]\nImage=b.bmp\n",
                              {{"b.bmp", button}});
  ASSERT_TRUE(skin.comboArrow);
  EXPECT_EQ(skin.comboArrow->frame, 4);
  EXPECT_EQ(skin.comboArrow->bitmap.Pixel(3, 3), 0x1E140Au);
  EXPECT_EQ(skin.comboArrow->bitmap.Pixel(4, 3), kKeyColour + 0x100);
  EXPECT_EQ(skin.comboButton->bitmap, button);  // not combined

  TSkinModel edgeOnly = BuildFrom("[SunkEdge]\nImage=e.bmp\n", {{"e.bmp", Strip(4, 10, 21, 0)}});
  // An edge with no combo button builds no arrow, and the edge keeps its own 40-pixel width.
  EXPECT_FALSE(edgeOnly.comboArrow);
  EXPECT_EQ(edgeOnly.sunkEdge->bitmap.Width(), 40);
}

TEST(ComboImageTest, HostileMarginsBuildAndDrawWithoutOverflow) {
  // Margins at the ends of the 32-bit range reach the combined pictures and, through
  // them, every nine-slice drawing of a combo box.
  struct Case {
    const char* name;
    const char* margins;
  };
  const Case cases[] = {
      {"largest",
       "LeftWidth=2147483647\nTopHeight=2147483647\n"
       "RightWidth=2147483647\nBottomHeight=2147483647\n"},
      {"smallest",
       "LeftWidth=-2147483648\nTopHeight=-2147483648\n"
       "RightWidth=-2147483648\nBottomHeight=-2147483648\n"},
      {"mixed",
       "LeftWidth=2147483647\nTopHeight=-2147483648\n"
       "RightWidth=-1\nBottomHeight=2147483647\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string ini = std::string("[SunkEdge]\nImage=edge.bmp\n") + c.margins +
                      "[ComboButton]\nImage=button.bmp\n" + c.margins +
                      "[ExtraImages]\nImage=arrow.bmp\n";
    TSkinModel skin = BuildFrom(ini, {{"edge.bmp", Strip(4, 10, 21, kEdge)},
                                      {"button.bmp", Strip(4, 6, 21, kButton)},
                                      {"arrow.bmp", Strip(5, 3, 3, kArrow)}});
    ASSERT_TRUE(skin.comboButton);
    ASSERT_TRUE(skin.sunkEdge);
    EXPECT_EQ(skin.comboButton->bitmap.Dimensions(), (Size{200, 21}));
    for (const TDataSkinObject* element :
         {static_cast<const TDataSkinObject*>(skin.comboButton.get()),
          static_cast<const TDataSkinObject*>(skin.sunkEdge.get())}) {
      // Targets of 1 x 1 and 0 x 0 are smaller than any margin, yet every draw must return exactly
      // the target size.
      for (Size target : {Size{120, 24}, Size{1, 1}, Size{0, 0}}) {
        TPixelImage drawn = BuildNineSlice(target, element->bitmap, element->margins,
                                           {element->frame, 2, false}, element->tile == 1);
        EXPECT_EQ(drawn.Dimensions(), target);
      }
    }
  }
}

}  // namespace
}  // namespace tessalo::skin
