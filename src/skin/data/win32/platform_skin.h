#pragma once
// What the skin component takes from the platform: colours, metrics, the caption font
// and the small pictures of the application and the engine.

#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "framework/handles.h"
#include "skin/data/skin_builder.h"
#include "skin/primitives/pixel_image.h"

namespace tessalo::skin {

// System colours resolved through the platform, the platform's scroll-arrow width.
TSkinEnvironment PlatformSkinEnvironment();

// The platform's non-client caption font; invalid when it cannot be made.
UniqueFont CreateCaptionFont();

// window's small icon drawn 16 x 16 on magenta; empty when the window has no icon.
TPixelImage SmallIconImage(HWND window);

struct ImageListDeleter {
  void operator()(HIMAGELIST list) const { ImageList_Destroy(list); }
};
using UniqueImageList = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter>;

// The four menu glyphs (restore, maximize, minimize, close) with white transparent.
UniqueImageList CreateMenuGlyphList();

}  // namespace tessalo::skin
