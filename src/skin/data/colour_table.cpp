/*
 * Reads the skin's colours from its INI. ReadColourTable fills the named slots from [Colours] in
 * kSlotKeys order, ReadColourList gives one colour per COLOUR section in file order, and
 * ReadCustomColours reads ten fixed keys. Every text goes through ParseColourText, and a fallback
 * applies when a value is absent.
 */
#include "skin/data/colour_table.h"

#include <string>

#include "skin/data/colour_text.h"
#include "skin/store/ascii_text.h"

namespace tessalo::skin {
namespace {

struct TSlotKey {
  TSkinColourSlot slot;
  const char* key;
  uint32_t fallback;  // 0 for the menu bar, whose default is read from the table
};

// Reading order matters: Menubar falls back to ButtonFace as read before it.
constexpr TSlotKey kSlotKeys[] = {
    {kWindowText, "WindowText", SystemColour(kSysWindowText)},
    {kButtonFace, "ButtonFace", SystemColour(kSysButtonFace)},
    {kScrollbar, "Scrollbar", SystemColour(kSysScrollbar)},
    {kHilightText, "HilightText", SystemColour(kSysHighlightText)},
    {kHilight, "Hilight", SystemColour(kSysHighlight)},
    {kMenubar, "Menubar", 0},
    {kMenu, "Menu", SystemColour(kSysMenu)},
    {kMenuText, "MenuText", SystemColour(kSysMenuText)},
    {kButtonText, "ButtonText", SystemColour(kSysButtonText)},
    {kButtonHilight, "ButtonHilight", SystemColour(kSysButtonHighlight)},
    {kButtonlight, "Buttonlight", SystemColour(kSysButtonHighlight)},
    {kButtonShadow, "ButtonShadow", SystemColour(kSysButtonShadow)},
    {kButtonDkShadow, "ButtonDkShadow", SystemColour(kSys3dDarkShadow)},
    {kMenuBarText, "MenuBarText", SystemColour(kSysMenuText)},
    {kTitleTextActive, "TitleTextActive", SystemColour(kSysCaptionText)},
    {kTitleTextNoActive, "TitleTextNoActive", SystemColour(kSysInactiveCaptionText)},
};

constexpr char kColoursSection[] = "Colours";

}  // namespace

TSkinColourTable ReadColourTable(const TQuickIni& ini) {
  TSkinColourTable table;
  for (const TSlotKey& entry : kSlotKeys) {
    // An empty default is used so that an absent key can be told apart from a given one.
    std::string text = ini.ReadString(kColoursSection, entry.key, "");
    bool given = !text.empty();
    // Menubar falls back to the ButtonFace value already in the table, which holds only because
    // ButtonFace precedes it in kSlotKeys. Before that the table slot is still zero.
    uint32_t fallback = entry.slot == kMenubar ? table.colours[kButtonFace] : entry.fallback;
    // A text of only blanks still counts as given, but ParseColourText trims it to nothing and
    // returns the fallback.
    table.colours[entry.slot] = given ? ParseColourText(text, fallback) : fallback;
    // Slots that no entry names (9, 10 and 17) stay 0 and not given.
    table.given[entry.slot] = given;
  }
  return table;
}

std::vector<uint32_t> ReadColourList(const TQuickIni& ini,
                                     const std::vector<std::string>& sections) {
  std::vector<uint32_t> list;
  for (const std::string& section : sections) {
    std::string upper = section;
    // The upper-cased copy is used only for the name test; the original section name is used for
    // reading.
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      }
    }
    // "Colour", "colour7" and "COLOUR.X" all count, "Colours" does not. A colour's index in the
    // list is its position among these sections in the file.
    if (upper.starts_with("COLOUR") && upper != "COLOURS") {
      // A section without a "color" key gives the system window-text colour.
      list.push_back(
          ParseColourText(ini.ReadString(section, "color", ""), SystemColour(kSysWindowText)));
    }
  }
  return list;
}

std::array<uint32_t, 10> ReadCustomColours(const TQuickIni& ini) {
  std::array<uint32_t, 10> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    std::string key = "Color" + std::to_string(i);
    // Keys Color0 to Color9 are read from [Customcolors], and an absent or blank one gives white.
    colours[i] = ParseColourText(ini.ReadString("Customcolors", key, ""), 0xFFFFFF);
  }
  return colours;
}

}  // namespace tessalo::skin
