/*
 * Composes combo-box and tool-bar pictures when the skin loads. ComboState draws one 50 x 21 state
 * of the combo from the sunk edge, the button and an optional glyph on key-coloured scratch.
 * CombineComboImages lays n such states side by side in comboButton and a mirrored copy in
 * sunkEdge, with margins to match. BuildComboArrow cuts the arrow back out of that combined strip,
 * which works only once comboButton has Style 2; BuildToolbarBack fills a gradient between two
 * derived colours.
 */
#include "skin/data/combo_images.h"

#include <algorithm>

#include "skin/primitives/colour_arithmetic.h"
#include "skin/primitives/gradient.h"
#include "skin/primitives/image_copy.h"
#include "skin/primitives/image_transforms.h"
#include "skin/primitives/slice_builders.h"
#include "skin/primitives/slice_geometry.h"

namespace tessalo::skin {
namespace {

// A transparent paste skips the key-colour pixels of piece, so what lies under them stays.
void Paste(TPixelImage& target, int x, int y, const TPixelImage& piece, bool transparent) {
  if (transparent) {
    CopyTransparent(target, x, y, piece, kKeyColour);
  } else {
    CopyOpaque(target, x, y, piece);
  }
}

// The rectangle is clipped to the image, so out-of-range bounds are cut down rather than written.
void FillKey(TPixelImage& image, int left, int top, int right, int bottom) {
  for (int y = std::max(top, 0); y < std::min(bottom, image.Height()); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, image.Width()); ++x) {
      image.SetPixel(x, y, kKeyColour);
    }
  }
}

TPixelImage ComboState(const TDataSkinObject& sunkEdge, const TDataSkinBorder& comboButton,
                       const TDataSkinObject* extraImages, int buttonWidth, int k) {
  // The scratch starts in the key colour, so anything left unpainted stays transparent.
  TPixelImage scratch(kComboWidth, kComboHeight, kKeyColour);
  Paste(scratch, 0, 0,
        BuildNineSlice({kComboWidth, kComboHeight}, sunkEdge.bitmap, sunkEdge.margins,
                       {sunkEdge.frame, k, false}, sunkEdge.tile == 1),
        sunkEdge.trans != 0);
  // The button sits at the right edge; a buttonWidth of 19 puts it at x = 31.
  int buttonLeft = kComboWidth - buttonWidth;
  Paste(scratch, buttonLeft, 0,
        BuildNineSlice({buttonWidth, kComboHeight}, comboButton.bitmap, comboButton.margins,
                       {comboButton.frame, k, false}, comboButton.tile == 1),
        true);
  if (extraImages != nullptr) {
    // The glyph for state k is centred in the button's column.
    TPixelImage glyph = ExtractFrame(extraImages->bitmap, {extraImages->frame, k, false});
    Rect at = CentredGlyphRect({buttonLeft, 0, buttonWidth, kComboHeight}, glyph.Dimensions());
    Paste(scratch, at.left, at.top, glyph, true);
  }
  // The text area stays open: the combo's own edit or list text shows through.
  FillKey(scratch, 2, 2, kComboWidth - 1 - buttonWidth, kComboHeight - 3);
  return scratch;
}

}  // namespace

void CombineComboImages(TDataSkinObject& sunkEdge, TDataSkinBorder& comboButton,
                        const TDataSkinObject* extraImages, int buttonWidth) {
  int n = sunkEdge.frame;
  // A negative frame count gives a zero-width picture and no states.
  TPixelImage combined(kComboWidth * std::max(n, 0), kComboHeight, kKeyColour);
  for (int k = 1; k <= n; ++k) {
    // State k goes to x = 50*(k-1), so frame 1 is leftmost.
    CopyOpaque(combined, kComboWidth * (k - 1), 0,
               ComboState(sunkEdge, comboButton, extraImages, buttonWidth, k));
  }
  // Copies the margins first, because sunkEdge.margins is overwritten below but its top and bottom
  // are still needed.
  TMargins edge = sunkEdge.margins;
  comboButton.bitmap = combined;
  comboButton.style = 2;
  // The left margin is the 2-pixel edge and the right margin covers the button column plus 2.
  comboButton.margins = {2, edge.top, buttonWidth + 2, edge.bottom};
  sunkEdge.bitmap = MirrorH(combined);
  // In the mirror the button is on the left, so the left and right margins swap.
  sunkEdge.margins = {buttonWidth + 2, edge.top, 2, edge.bottom};
}

std::unique_ptr<TDataSkinObject> BuildComboArrow(const TDataSkinObject* sunkEdge,
                                                 const TDataSkinBorder* comboButton,
                                                 uint32_t buttonFace) {
  if (comboButton == nullptr) {
    return nullptr;
  }
  auto arrow = std::make_unique<TDataSkinObject>();
  arrow->name = "ComboxArrow";
  // Without an edge, the arrow is the button picture with the key colour replaced by the button
  // face colour.
  if (sunkEdge == nullptr) {
    arrow->bitmap = ReplaceKeyColour(comboButton->bitmap, buttonFace);
    arrow->frame = comboButton->frame;
    return arrow;
  }
  // With an edge, the arrow can only be cut from the combined picture that Style 2 marks.
  if (comboButton->style != 2) {
    return nullptr;
  }
  const TPixelImage& combined = comboButton->bitmap;
  int n = sunkEdge->frame;
  // Each state must be at least 19 x 19 for the 17 x 17 cut at (fw*k - 19, 2) to fit.
  if (n < 1 || combined.Width() / n < 19 || combined.Height() < 19) {
    return nullptr;
  }
  int fw = combined.Width() / n;
  arrow->bitmap = TPixelImage(17 * n, 17, kKeyColour);
  for (int k = 1; k <= n; ++k) {
    // With fw = 50 and k = 1, the cut covers x 31 to 47 and y 2 to 18, leaving 2 pixels on the
    // right of the state.
    CopyOpaque(arrow->bitmap, 17 * (k - 1), 0, Crop(combined, {fw * k - 19, 2, 17, 17}));
  }
  arrow->frame = n;
  return arrow;
}

std::unique_ptr<TDataSkinObject> BuildToolbarBack(uint32_t buttonFace, uint32_t titleSample) {
  constexpr uint32_t kGrey = 0x808080;
  constexpr uint32_t kWhite = 0xFFFFFF;
  // The top colour is the button face blended toward white, and the bottom is grey blended toward
  // the title sample.
  uint32_t top = BlendRgb(buttonFace, kWhite, 150);
  uint32_t bottom = BlendRgb(kGrey, titleSample, 150);
  int saturation = SaturationMeasure(titleSample);
  // For strongly saturated titles, the bottom is taken from the title sample itself. The blend
  // weight falls as saturation rises: 110 gives 2875/140 + 50 = 70 and 200 gives 625/140 + 50 =
  // 54.
  if (saturation > 110) {
    bottom = BlendRgb(titleSample, kWhite, (5625 - 25 * saturation) / 140 + 50);
  }
  auto back = std::make_unique<TDataSkinObject>();
  back->name = "Toolbar";
  back->frame = 1;
  back->bitmap = TPixelImage(10, 40);
  TGradientCache cache;
  FillGradient(back->bitmap, {0, 0, 10, 40}, top, true, bottom, cache);
  return back;
}

}  // namespace tessalo::skin
