#include "skin/data/built_in_images.h"

#include "skin/primitives/image_transforms.h"

namespace tessalo::skin {
namespace {

constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kSilver = 0xC0C0C0;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

void FillRect(TPixelImage& image, int left, int top, int right, int bottom, uint32_t colour) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      image.SetPixel(x, y, colour);
    }
  }
}

// A window outline with a thick title bar, inside a 16 x 16 glyph at (ox, 0).
void WindowOutline(TPixelImage& image, int ox, int left, int top, int right, int bottom) {
  FillRect(image, ox + left, top, ox + right, top + 2, kBlack);
  FillRect(image, ox + left, bottom - 1, ox + right, bottom, kBlack);
  FillRect(image, ox + left, top, ox + left + 1, bottom, kBlack);
  FillRect(image, ox + right - 1, top, ox + right, bottom, kBlack);
}

}  // namespace

TPixelImage BuiltInTrack() {
  // Rows from the top: shadow, dark groove, light groove, highlight.
  TPixelImage track(16, 4, kSilver);
  FillRect(track, 0, 0, 16, 1, kGrey);
  FillRect(track, 0, 3, 16, 4, kWhite);
  FillRect(track, 0, 0, 1, 4, kGrey);
  FillRect(track, 15, 0, 16, 4, kWhite);
  return track;
}

TPixelImage BuiltInTrackVert() {
  return RotateCW(BuiltInTrack());
}

TPixelImage BuiltInMenuGlyphs() {
  TPixelImage glyphs(64, 16, kWhite);
  // Restore: two overlapping windows.
  WindowOutline(glyphs, 0, 5, 2, 13, 9);
  FillRect(glyphs, 3, 6, 10, 12, kWhite);
  WindowOutline(glyphs, 0, 3, 6, 11, 13);
  // Maximize: one window.
  WindowOutline(glyphs, 16, 3, 3, 13, 13);
  // Minimize: a short bar at mid-height.
  FillRect(glyphs, 32 + 4, 7, 32 + 12, 9, kBlack);
  // Close: a diagonal cross two pixels thick.
  for (int i = 0; i < 8; ++i) {
    FillRect(glyphs, 48 + 4 + i, 4 + i, 48 + 6 + i, 5 + i, kBlack);
    FillRect(glyphs, 48 + 10 - i, 4 + i, 48 + 12 - i, 5 + i, kBlack);
  }
  return glyphs;
}

}  // namespace tessalo::skin
