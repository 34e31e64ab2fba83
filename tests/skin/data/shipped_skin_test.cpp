// Our own skin (resources/skin), packed as the build packs it, builds every element the
// program's windows use, with strips that divide evenly into their frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "skin/data/colour_table.h"
#include "skin/data/skin_loader.h"
#include "skin_fixture.h"
#include "skin_packer/skin_folder.h"
#include "skin_packer/store_writer.h"

namespace tessalo::skin {
namespace {

// Packs the skin folder with the packer code and loads the result. On rejection it records a
// failure and returns a default model, so the calling test goes on to its own checks.
TSkinModel ShippedSkin() {
  std::vector<uint8_t> store = packer::PackSkinStore(packer::ReadSkinFolder(SKIN_FOLDER));
  std::optional<TSkinModel> skin = LoadSkin(store, testing::TestEnvironment(), nullptr);
  if (!skin) {
    ADD_FAILURE() << "the shipped skin was rejected";
    return {};
  }
  return std::move(*skin);
}

// One row of the element table: a trace label, the built element (null when absent), its required
// frame count, and whether its frames are stacked vertically instead of side by side.
struct TExpected {
  const char* member;
  const TDataSkinObject* element;
  int frame;
  bool stacked = false;
};

TEST(ShippedSkinTest, EveryElementTheWindowsUseIsBuiltWithWholeFrames) {
  TSkinModel skin = ShippedSkin();
  EXPECT_EQ(skin.skinName, "Tessalo Quiet");
  const TExpected expected[] = {
      {"BorderLeft", skin.borderLeft.get(), 2},
      {"BorderRight", skin.borderRight.get(), 2},
      {"BorderTop", skin.borderTop.get(), 2, true},
      {"BorderBottom", skin.borderBottom.get(), 2, true},
      {"Buttons", skin.buttons.get(), 5},
      {"Progress", skin.progress.get(), 2},
      {"Tabs", skin.tabs.get(), 5},
      {"TabPane", skin.tabPane.get(), 1},
      {"StatusBarEdges", skin.statusBarEdges.get(), 3},
      {"GroupBoxEdge", skin.groupBoxEdge.get(), 2},
      {"GroupBox", skin.groupBox.get(), 1},
      {"ComboButton", skin.comboButton.get(), 4},
      {"SunkEdge", skin.sunkEdge.get(), 4},
      {"ExtraImages", skin.extraImages.get(), 5},
      {"MenuItem", skin.menuItem.get(), 5},
      {"MenuBackground", skin.menuBackground.get(), 1},
      {"ScrollArrows", skin.scrollArrows.get(), 23},
      {"HorzScroll", skin.horzScroll.get(), 4},
      {"VertScroll", skin.vertScroll.get(), 4},
      {"HorzScrollThumb", skin.horzScrollThumb.get(), 3},
      {"VertScrollThumb", skin.vertScrollThumb.get(), 3},
      {"UpDownHorz", skin.upDownHorz.get(), 8},
      {"UpDownVert", skin.upDownVert.get(), 8},
      {"ComboArrow", skin.comboArrow.get(), 4},
      {"ToolbarBack", skin.toolbarBack.get(), 1},
  };
  // Each element must exist, have its frame count, and have a strip whose length along the frame
  // direction divides evenly; e.g. a stacked top border 60 rows high holds two 30-row frames.
  for (const TExpected& e : expected) {
    SCOPED_TRACE(e.member);
    ASSERT_NE(e.element, nullptr);
    EXPECT_EQ(e.element->frame, e.frame);
    const TPixelImage& bitmap = e.element->bitmap;
    ASSERT_FALSE(bitmap.IsEmpty());
    int length = e.stacked ? bitmap.Height() : bitmap.Width();
    EXPECT_EQ(length % e.frame, 0) << "a strip of " << length << " pixels";
  }
  // Glyph strips beside the main images.
  EXPECT_EQ(skin.buttons->checkButtonFrame, 12);
  EXPECT_EQ(skin.buttons->checkButton.Width(), 12 * 13);
  EXPECT_EQ(skin.buttons->radioButtonFrame, 8);
  EXPECT_EQ(skin.buttons->radioButton.Width(), 8 * 13);
  EXPECT_EQ(skin.tabs->mask.Dimensions(), skin.tabPane->bitmap.Dimensions());
  EXPECT_EQ(skin.upDownVert->mask.Width(), 8 * 7);
  EXPECT_EQ(skin.upDownHorz->mask.Width(), 8 * 7);
  // The caption bar is 30 pixels high and the side borders start with the same rows.
  EXPECT_EQ(skin.borderTop->bitmap.Height() / 2, 30);
  EXPECT_EQ(skin.borderLeft->margins.top, 30);
  EXPECT_EQ(skin.borderLeft->bitmap.Width() / 2, skin.borderRight->bitmap.Width() / 2);
}

TEST(ShippedSkinTest, CaptionButtonsFitTheCaptionBar) {
  TSkinModel skin = ShippedSkin();
  // Icon, close, maximize, restore, minimize, help, then the three MDI buttons.
  ASSERT_EQ(skin.sysButtons.size(), 9u);
  // The caption height is one frame of the stacked top border, e.g. 60 / 2 = 30.
  const int caption = skin.borderTop->bitmap.Height() / skin.borderTop->frame;
  // Only the first six entries are caption buttons; the MDI buttons at the end are not checked
  // here.
  for (size_t i = 0; i < 6; ++i) {
    const TDataSkinSysButton& button = *skin.sysButtons[i];
    SCOPED_TRACE(button.name);
    if (button.action == 3) {
      EXPECT_TRUE(button.bitmap.IsEmpty());  // shows the window's icon
      continue;
    }
    EXPECT_EQ(button.frame, 4);
    ASSERT_FALSE(button.bitmap.IsEmpty());
    EXPECT_EQ(button.bitmap.Width() % 4, 0);
    EXPECT_LE(button.yCoord + button.bitmap.Height(), caption);
    // xCoord is measured from the right, so it must be at least one frame wide for the button to
    // lie inside the window.
    EXPECT_GE(button.xCoord, button.bitmap.Width() / 4);  // right-aligned inside the window
  }
  // The help button, sixth in order, sits at the maximize button's x position.
  EXPECT_EQ(skin.sysButtons[5]->action, 4);
  EXPECT_EQ(skin.sysButtons[5]->xCoord, skin.sysButtons[2]->xCoord);
}

TEST(ShippedSkinTest, ColoursAreGivenAndTextStaysReadable) {
  TSkinModel skin = ShippedSkin();
  for (TSkinColourSlot slot :
       {kWindowText, kTitleTextActive, kTitleTextNoActive, kButtonFace, kButtonText, kButtonHilight,
        kButtonlight, kButtonShadow, kButtonDkShadow, kHilightText, kHilight, kMenubar,
        kMenuBarText, kMenuText, kMenu, kScrollbar}) {
    EXPECT_TRUE(skin.colours.given[slot]) << "slot " << slot;
  }
  EXPECT_EQ(skin.colours[kButtonFace], 0xF4F2F1u);
  // Dark text on light faces: the channels differ by far more than half the range.
  auto luminance = [](uint32_t c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
  EXPECT_GT(luminance(skin.colours[kButtonFace]) - luminance(skin.colours[kButtonText]), 3 * 128u);
  EXPECT_GT(luminance(skin.colours[kMenu]) - luminance(skin.colours[kMenuText]), 3 * 128u);
  EXPECT_GT(luminance(skin.colours[kHilightText]) - luminance(skin.colours[kHilight]), 3 * 100u);
  // The active title text must be set, not left at the not-given marker.
  EXPECT_NE(skin.title->activeText, kColourNotGiven);
}

// Contrast ratio of two 0x00BBGGRR colours by relative luminance (sRGB).
double Contrast(uint32_t a, uint32_t b) {
  // Red is in the low byte. Adding 0.05 to both luminances makes the ratio run from 1 for equal
  // colours to 21 for black on white: (1 + 0.05) / (0 + 0.05).
  auto luminance = [](uint32_t c) {
    auto channel = [](uint32_t v) {
      double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) +
           0.0722 * channel((c >> 16) & 0xFF);
  };
  double la = luminance(a);
  double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The lowest contrast of text against the pixels inside the margins of one frame.
double WorstContrast(uint32_t text, const TDataSkinObject& element, int frames, int index,
                     bool stacked = false) {
  const TPixelImage& image = element.bitmap;
  // Frames lie side by side unless stacked, and index counts from 1; e.g. frame 2 of a 100-wide
  // five-frame strip starts at x0 = 20.
  int width = stacked ? image.Width() : image.Width() / frames;
  int height = stacked ? image.Height() / frames : image.Height();
  int x0 = stacked ? 0 : width * (index - 1);
  int y0 = stacked ? height * (index - 1) : 0;
  double worst = 100;
  // Only pixels inside the margins are sampled, in frame-local coordinates. Key-colour pixels are
  // skipped, and if nothing is sampled the result stays at 100.
  for (int y = element.margins.top; y < height - element.margins.bottom; ++y) {
    for (int x = element.margins.left; x < width - element.margins.right; ++x) {
      uint32_t pixel = image.Pixel(x0 + x, y0 + y);
      if (pixel != 0xFF00FF) {
        worst = std::min(worst, Contrast(text, pixel));
      }
    }
  }
  return worst;
}

TEST(ShippedSkinTest, EveryTextIsReadableOnItsBackground) {
  TSkinModel skin = ShippedSkin();
  const TSkinColourTable& c = skin.colours;
  ASSERT_TRUE(skin.menuItem && skin.buttons && skin.borderTop && skin.title);
  // The title is centred in the caption bar, one text line high.
  TDataSkinObject titleBand = *skin.borderTop;
  // Half the top border's height is the caption, and a 16-row band is centred in it; e.g. a 30-row
  // caption gives margins of 7 above and below.
  int captionHeight = titleBand.bitmap.Height() / 2;
  titleBand.margins.top = titleBand.margins.bottom = (captionHeight - 16) / 2;
  struct Pair {
    const char* what;
    double contrast;
  };
  const Pair pairs[] = {
      {"button text on button face", Contrast(c[kButtonText], c[kButtonFace])},
      {"window text on button face", Contrast(c[kWindowText], c[kButtonFace])},
      {"menu text on menu", Contrast(c[kMenuText], c[kMenu])},
      {"menu bar text on menu bar", Contrast(c[kMenuBarText], c[kMenubar])},
      {"highlighted text on highlight", Contrast(c[kHilightText], c[kHilight])},
      {"selected menu item", WorstContrast(c[kHilightText], *skin.menuItem, 5, 4)},
      {"menu item", WorstContrast(c[kMenuText], *skin.menuItem, 5, 1)},
      {"push button", WorstContrast(c[kButtonText], *skin.buttons, 5, 1)},
      {"active title", WorstContrast(skin.title->activeText, titleBand, 2, 1, true)},
      {"inactive title", WorstContrast(skin.title->inActiveText, titleBand, 2, 2, true)},
  };
  for (const Pair& pair : pairs) {
    // Every pair, plain colours and sampled pictures alike, must reach a ratio of at least 4.5.
    EXPECT_GE(pair.contrast, 4.5) << pair.what;
  }
}

}  // namespace
}  // namespace tessalo::skin
