#pragma once
// The skin's colours: the 19-slot table of named colours from [Colours], the colour list
// that elements point into, and the ten custom colours.

#include <array>
#include <cstdint>
#include <vector>

#include "skin/store/quick_ini.h"

namespace tessalo::skin {

// A skin colour naming the platform's system colour number index.
constexpr uint32_t SystemColour(uint32_t index) {
  return 0xFF000000u | index;
}

// The platform's system colour numbers used as defaults.
enum TSystemColourIndex : uint32_t {
  kSysScrollbar = 0,
  kSysMenu = 4,
  kSysMenuText = 7,
  kSysWindowText = 8,
  kSysCaptionText = 9,
  kSysHighlight = 13,
  kSysHighlightText = 14,
  kSysButtonFace = 15,
  kSysButtonShadow = 16,
  kSysButtonText = 18,
  kSysInactiveCaptionText = 19,
  kSysButtonHighlight = 20,
  kSys3dDarkShadow = 21,
};

// Slots of the colour table.
enum TSkinColourSlot : int {
  kWindowText = 0,
  kTitleTextActive = 1,
  kTitleTextNoActive = 2,
  kButtonFace = 3,
  kButtonText = 4,
  kButtonHilight = 5,
  kButtonlight = 6,
  kButtonShadow = 7,
  kButtonDkShadow = 8,
  kHilightText = 11,
  kHilight = 12,
  kMenubar = 13,
  kMenuBarText = 14,
  kMenuText = 15,
  kMenu = 16,
  kScrollbar = 18,
};

struct TSkinColourTable {
  static constexpr int kSlotCount = 19;
  std::array<uint32_t, kSlotCount> colours{};
  std::array<bool, kSlotCount> given{};  // whether the skin set the slot

  uint32_t operator[](TSkinColourSlot slot) const { return colours[slot]; }
};

// The slots that are read, in reading order; absent keys give the system defaults (the
// menu bar's default is the button face as this skin gave it).
TSkinColourTable ReadColourTable(const TQuickIni& ini);

// One colour per section whose upper-cased name starts with "COLOUR" (but is not
// "COLOURS"), in file order, from its key "color".
std::vector<uint32_t> ReadColourList(const TQuickIni& ini,
                                     const std::vector<std::string>& sections);

// [Customcolors] Color0 .. Color9, white when absent.
std::array<uint32_t, 10> ReadCustomColours(const TQuickIni& ini);

}  // namespace tessalo::skin
