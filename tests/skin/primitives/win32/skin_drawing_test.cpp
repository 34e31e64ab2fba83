/*
 * Checks the Win32 skin drawing routines by painting images described as text onto an in-memory
 * canvas and reading the canvas back as text. Each character given to ImageFromText, ColourOf and
 * TextOf stands for one colour, and '*' is the key colour that transparent drawing leaves out.
 * Every canvas starts filled with 'Z', so any pixel a routine writes outside its target rectangle
 * shows up in the comparison. The cases cover nine-slice, three-slice, stretched-frame,
 * centred-glyph, tiled and gradient drawing, inverted rectangles, clipping and bitmap round trips.
 */
#include "skin/primitives/win32/skin_drawing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "image_text.h"
#include "memory_canvas.h"
#include "skin/primitives/gradient.h"
#include "skin/primitives/win32/dib_image.h"
#include "skin/primitives/win32/gradient_fill.h"
#include "skin/primitives/win32/skin_colours.h"

namespace tessalo::skin {
namespace {

using testing::ColourOf;
using testing::ImageFromText;
using testing::TextOf;
using testing::TMemoryCanvas;
using Picture = std::vector<std::string>;

// Two 5x4 frames with one-pixel borders; the second has key-coloured corners.
const TPixelImage kStrip = ImageFromText({
    "ABBBC*bbb*",
    "DEFGHdefgh",
    "DJKLHdjklh",
    "MNNNO*nnn*",
});
constexpr TMargins kOnePixel{1, 1, 1, 1};

TEST(SkinDrawing, NineSliceCopiedOpaquelyOrWithoutTheKey) {
  // Each case names a frame of the two-frame strip by index, counted from 1: index 1 is the left
  // frame, and index 2 is the right frame with key-coloured corners.
  struct Case {
    const char* name;
    int index;
    bool transparent;
    Picture picture;
  } cases[] = {
      {"opaque",
       1,
       false,
       {"ZZZZZZZZZZ", "ZABBBBBBCZ", "ZDEEFFGGHZ", "ZDJJKKLLHZ", "ZDJJKKLLHZ", "ZMNNNNNNOZ",
        "ZZZZZZZZZZ"}},
      {"transparent corners",
       2,
       true,
       {"ZZZZZZZZZZ", "ZZbbbbbbZZ", "ZdeeffgghZ", "ZdjjkkllhZ", "ZdjjkkllhZ", "ZZnnnnnnZZ",
        "ZZZZZZZZZZ"}},
      {"opaque keeps the key",
       2,
       false,
       {"ZZZZZZZZZZ", "Z*bbbbbb*Z", "ZdeeffgghZ", "ZdjjkkllhZ", "ZdjjkkllhZ", "Z*nnnnnn*Z",
        "ZZZZZZZZZZ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryCanvas canvas(10, 7, ColourOf('Z'));
    // The 8x5 target is larger than the 5x4 frame, so the one-pixel borders stay as they are while
    // the middle is stretched. The three middle columns E F G become six (EEFFGG), and the two
    // middle rows E and J become three, with the J row drawn twice.
    DrawNineSlice(canvas.Dc(), RECT{1, 1, 9, 6}, kStrip, {2, c.index}, kOnePixel, false,
                  c.transparent);
    EXPECT_EQ(TextOf(canvas.Picture({0, 0, 10, 7})), c.picture);
  }
}

TEST(SkinDrawing, DrawTransparentLeavesOnlyTheExactKeyOut) {
  TMemoryCanvas canvas(4, 4, ColourOf('Z'));
  // The 2x3 image is drawn at its own size from the rectangle's top-left, so column 3 stays 'Z'.
  // Only the exact '*' pixels are skipped; 'm', which the region test cuts out as a key with green
  // 1, is still drawn here.
  DrawTransparent(canvas.Dc(), RECT{1, 1, 4, 4}, ImageFromText({"*A", "m*", "B*"}));
  EXPECT_EQ(TextOf(canvas.Picture({0, 0, 4, 4})), (Picture{"ZZZZ", "ZZAZ", "ZmZZ", "ZBZZ"}));

  // The rectangle is one pixel wide, so only the image's first column (C, E) lands and D and F are
  // cut off.
  DrawTransparent(canvas.Dc(), RECT{0, 0, 1, 2}, ImageFromText({"CD", "EF"}));
  EXPECT_EQ(TextOf(canvas.Picture({0, 0, 2, 2})), (Picture{"CZ", "EZ"})) << "cut to the rectangle";
}

TEST(SkinDrawing, InvertedRectanglesDrawNothing) {
  // The first rectangle has right < left and the second has bottom < top, so each axis is inverted
  // once.
  const RECT inverted[] = {{5, 1, 2, 6}, {1, 5, 6, 2}};
  for (const RECT& rect : inverted) {
    SCOPED_TRACE(::testing::Message()
                 << rect.left << "," << rect.top << "-" << rect.right << "," << rect.bottom);
    TMemoryCanvas canvas(8, 8, ColourOf('Z'));
    DrawNineSlice(canvas.Dc(), rect, kStrip, {2, 1}, kOnePixel, true, false);
    DrawThreeSlice(canvas.Dc(), rect, kStrip, {2, 1}, kOnePixel, false);
    DrawFrameStretched(canvas.Dc(), rect, kStrip, 2, 1, false);
    DrawGlyphCentred(canvas.Dc(), rect, kStrip, 2, 1, false);
    DrawHStretch3(canvas.Dc(), rect, kStrip, {2, 1}, kOnePixel);
    DrawTransparent(canvas.Dc(), rect, kStrip);
    GradientFill(canvas.Dc(), rect, 0, true, 0xFFFFFF);
    // Every routine above must leave the whole canvas untouched, including the area the inverted
    // rectangle spans.
    EXPECT_EQ(canvas.Picture({0, 0, 8, 8}), TPixelImage(8, 8, ColourOf('Z')));
  }
}

TEST(SkinDrawing, AGlyphWiderThanItsRectangleOverhangsOneMoreOnTheRight) {
  TMemoryCanvas canvas(8, 3, ColourOf('Z'));
  const TPixelImage strip = ImageFromText({"ABCDabcd"});
  // The 4-pixel glyph 'abcd' is centred on a 1-pixel rectangle at x 3. The 3 extra pixels split as
  // 3/2 = 1 on the left and 2 on the right, so the glyph spans x 2..5.
  DrawGlyphCentred(canvas.Dc(), RECT{3, 1, 4, 2}, strip, 2, 2, false);
  EXPECT_EQ(TextOf(canvas.Picture({0, 0, 8, 3})), (Picture{"ZZZZZZZZ", "ZZabcdZZ", "ZZZZZZZZ"}));
}

TEST(SkinDrawing, ThreeSliceStretchedFrameHStretch3AndTiles) {
  // One-pixel-high targets take the frame's lower row, under their centre.
  const TPixelImage strip = ImageFromText({"AEFBaefb", "CGHDcghd"});
  TMemoryCanvas canvas(9, 6, ColourOf('Z'));
  // The frame is 7 wide, so the end columns A/C and B/D stay put and the E F / G H middle is tiled
  // across the 5 middle columns as EFEFE, not stretched.
  DrawThreeSlice(canvas.Dc(), RECT{0, 0, 7, 2}, strip, {2, 1}, {1, 0, 1, 0}, false);
  // The whole 4-wide second frame is stretched to 8, which doubles each column of its lower row:
  // cghd becomes ccgghhdd.
  DrawFrameStretched(canvas.Dc(), RECT{0, 2, 8, 3}, strip, 2, 2, false);
  // The ends C and D stay one pixel wide, and the 2-pixel middle G H is stretched to 7 columns,
  // split as three G and four H.
  DrawHStretch3(canvas.Dc(), RECT{0, 3, 9, 4}, strip, {2, 1}, {1, 0, 1, 0});
  // Selects the E F / G H block of the strip and repeats it from the left edge; 9 columns end on a
  // half tile, E or G.
  TileDraw(canvas.Dc(), RECT{0, 4, 9, 6}, strip, {1, 0, 2, 2});
  EXPECT_EQ(TextOf(canvas.Picture({0, 0, 9, 6})), (Picture{
                                                      "AEFEFEBZZ",
                                                      "CGHGHGDZZ",
                                                      "ccgghhddZ",
                                                      "CGGGHHHHD",
                                                      "EFEFEFEFE",
                                                      "GHGHGHGHG",
                                                  }));
}

TEST(SkinDrawing, GradientFillPaintsOnlyInsideTheClipBoxAndResolvesSystemColours) {
  TMemoryCanvas canvas(3, 6, ColourOf('Z'));
  UniqueRegion clip(CreateRectRgn(0, 2, 3, 4));
  SelectClipRgn(canvas.Dc(), clip.Get());
  // With the clip limited to rows 2..3 and this rectangle 2 columns wide, only column 0 and column
  // 1 of those rows may change. Row y must get entry y of GradientList for the same 6 rows and end
  // colours, so with true the colour changes row by row.
  GradientFill(canvas.Dc(), RECT{0, 0, 2, 6}, 0x000000, true, 0x0000F0);
  // The clip is removed before reading back, so the picture shows everything that was painted.
  SelectClipRgn(canvas.Dc(), nullptr);
  const std::vector<uint32_t> colours = GradientList(6, 0x000000, 0x0000F0);
  const TPixelImage picture = canvas.Picture({0, 0, 3, 6});
  for (int y = 0; y < 6; ++y) {
    SCOPED_TRACE(y);
    const bool visible = y == 2 || y == 3;
    EXPECT_EQ(picture.Pixel(0, y), visible ? colours[static_cast<size_t>(y)] : ColourOf('Z'));
    EXPECT_EQ(picture.Pixel(2, y), ColourOf('Z'));
  }

  // A value with the top byte set and a system colour index in the low bits stands for that system
  // colour. ResolveColour and Blend turn it into GetSysColor's value, and Blend with weight 1000
  // returns the first colour in full.
  const uint32_t buttonFace = 0xFF000000 | COLOR_BTNFACE;
  GradientFill(canvas.Dc(), RECT{0, 0, 3, 1}, buttonFace, false, buttonFace);
  // The pixel is compared with the low 24 bits of the system colour, the part the canvas holds.
  EXPECT_EQ(canvas.Picture({0, 0, 3, 1}), TPixelImage(3, 1, GetSysColor(COLOR_BTNFACE) & 0xFFFFFF));
  EXPECT_EQ(ResolveColour(buttonFace), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(Blend(buttonFace, 0x000000, 1000), GetSysColor(COLOR_BTNFACE));
}

TEST(DibImage, BitmapsKeepTheSkinsColourOrder) {
  const TPixelImage image = ImageFromText({"AB*", "m.C"});
  // An image must survive the trip to a bitmap and back pixel for pixel.
  UniqueBitmap bitmap = CreateImageBitmap(image);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(ImageFromBitmap(bitmap.Get()), image);

  TMemoryCanvas canvas(3, 2, 0);
  PutImage(canvas.Dc(), 0, 0, ImageFromText({"*"}));
  // The key colour must reach the device as red 255, green 0, blue 255, so the skin's colour order
  // is converted to Windows order on the way.
  EXPECT_EQ(GetPixel(canvas.Dc(), 0, 0), RGB(255, 0, 255));
  // An empty image gives no bitmap.
  EXPECT_FALSE(CreateImageBitmap(TPixelImage()));
}

}  // namespace
}  // namespace tessalo::skin
