#pragma once
// Builds the skin model from a store's INI description.

#include <cstdint>
#include <functional>

#include "skin/data/skin_model.h"
#include "skin/store/quick_ini.h"
#include "skin/store/skin_reader.h"

namespace tessalo::skin {

// What building needs from the platform.
struct TSkinEnvironment {
  // The plain colour of a skin colour that may name a system colour (0xFF0000nn).
  std::function<uint32_t(uint32_t colour)> resolveColour;
  // The width of a horizontal scroll bar's arrow, in pixels.
  int scrollArrowWidth = 17;
};

TSkinModel BuildSkin(const TSkinReader& store, const TQuickIni& ini,
                     const TSkinEnvironment& environment);

}  // namespace tessalo::skin
