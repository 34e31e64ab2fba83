/*
 * The constructor selects a copy of the system palette only on a palette device with 1 to 256
 * entries; any failed step leaves `previous_` null, so the destructor restores nothing.
 */
#include "crash/dialogs/win32/system_palette.h"

#include <cstdint>
#include <vector>

namespace tessalo {

TSystemPaletteSelection::TSystemPaletteSelection(HDC screen) : screen_(screen) {
  if (!screen || !(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE)) {
    return;
  }
  const int entries = GetDeviceCaps(screen, SIZEPALETTE);
  if (entries <= 0 || entries > 256) {
    return;
  }
  // LOGPALETTE ends in a one-entry array: room for all entries after the header.
  std::vector<uint8_t> storage(sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(entries);
  if (GetSystemPaletteEntries(screen, 0, entries, logical->palPalEntry) == 0) {
    return;
  }
  palette_.Reset(CreatePalette(logical));
  if (!palette_) {
    return;
  }
  // TRUE selects it as a background palette.
  previous_ = SelectPalette(screen, palette_.Get(), TRUE);
  if (previous_) {
    RealizePalette(screen);
  }
}

TSystemPaletteSelection::~TSystemPaletteSelection() {
  if (previous_) {
    SelectPalette(screen_, previous_, TRUE);
  }
}

}  // namespace tessalo
