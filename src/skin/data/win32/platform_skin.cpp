/*
 * Connects the skin code to Win32: colour resolution and arrow width for the builder, plus the
 * caption font, icon image and menu glyph list as owned handles.
 */
#include "skin/data/win32/platform_skin.h"

#include <optional>

#include "skin/data/built_in_images.h"
#include "skin/primitives/colour_arithmetic.h"
#include "skin/primitives/win32/dib_image.h"
#include "skin/primitives/win32/skin_colours.h"

namespace tessalo::skin {

TSkinEnvironment PlatformSkinEnvironment() {
  TSkinEnvironment environment;
  environment.resolveColour = [](uint32_t colour) { return ResolveColour(colour); };
  // SM_CXHSCROLL is the width of a horizontal scroll bar's arrow bitmap.
  environment.scrollArrowWidth = GetSystemMetrics(SM_CXHSCROLL);
  return environment;
}

UniqueFont CreateCaptionFont() {
  NONCLIENTMETRICSA metrics{};
  // SystemParametersInfoA reads cbSize to know the structure's size; on failure an empty handle is
  // returned.
  metrics.cbSize = sizeof(metrics);
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    return UniqueFont();
  }
  return UniqueFont(CreateFontIndirectA(&metrics.lfCaptionFont));
}

TPixelImage SmallIconImage(HWND window) {
  if (window == nullptr) {
    return {};
  }
  // Lookup order: the window's small icon, then the class's small icon, then the class's large
  // icon.
  auto icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL2, 0));
  if (icon == nullptr) {
    icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICONSM));
  }
  if (icon == nullptr) {
    icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICON));
  }
  if (icon == nullptr) {
    return {};
  }
  constexpr int kSize = 16;
  // Filled with the key colour first, so pixels the icon leaves uncovered stay magenta and count
  // as transparent.
  UniqueBitmap bitmap = CreateImageBitmap(TPixelImage(kSize, kSize, kKeyColour));
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  if (!bitmap || !dc) {
    return {};
  }
  {
    // The inner scope deselects the bitmap from the DC before ImageFromBitmap reads it back.
    ScopedSelectObject selection(dc.Get(), bitmap.Get());
    DrawIconEx(dc.Get(), 0, 0, icon, kSize, kSize, 0, nullptr, DI_NORMAL);
  }
  return ImageFromBitmap(bitmap.Get());
}

UniqueImageList CreateMenuGlyphList() {
  UniqueImageList list(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 0));
  UniqueBitmap glyphs = CreateImageBitmap(BuiltInMenuGlyphs());
  if (list && glyphs) {
    // Cuts the strip into 16-pixel images with white transparent; if either handle failed, the
    // list is returned as is.
    ImageList_AddMasked(list.get(), glyphs.Get(), RGB(255, 255, 255));
  }
  return list;
}

}  // namespace tessalo::skin
