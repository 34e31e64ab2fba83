#pragma once
// On a palette display the screen holds indices into the system palette; a copy from it
// comes out in the right colours only when the source DC has that palette realised. This
// selects a logical copy of the system palette into a screen DC for as long as it lives,
// and does nothing on other displays.

#include <windows.h>

#include "framework/handles.h"

namespace tessalo {

class TSystemPaletteSelection {
 public:
  explicit TSystemPaletteSelection(HDC screen);
  ~TSystemPaletteSelection();
  TSystemPaletteSelection(const TSystemPaletteSelection&) = delete;
  TSystemPaletteSelection& operator=(const TSystemPaletteSelection&) = delete;

  // The display is a palette device and its palette is selected.
  bool Selected() const { return previous_ != nullptr; }

 private:
  HDC screen_;
  UniqueResource<GdiObjectTraits<HPALETTE>> palette_;
  HPALETTE previous_ = nullptr;
};

}  // namespace tessalo
