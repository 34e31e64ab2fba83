/*
 * Tests the menu rules as plain functions. The set of control switches decides whether each kind
 * of popup is skinned. An item's state decides which picture frame and text colour it gets.
 */
#include "skin/menus/menu_rules.h"

#include <gtest/gtest.h>

namespace tessalo::skin {
namespace {

// Each kind looks only at its own bits: Other needs xcPopupMenu, WindowMenu takes either
// xcMainMenu or xcMenuItem, and SystemMenu needs xcSystemMenu, so the other bits being set never
// switch it on. The default set skins ordinary popups.
TEST(MenuRules, EachKindOfPopupFollowsItsOwnSwitch) {
  struct Case {
    TPopupKind kind;
    TSkinControls controls;
    bool skinned;
  };
  const Case cases[] = {
      {TPopupKind::Other, Bit(xcPopupMenu), true},
      {TPopupKind::Other, Bit(xcMainMenu) | Bit(xcMenuItem) | Bit(xcSystemMenu), false},
      {TPopupKind::WindowMenu, Bit(xcMainMenu), true},
      {TPopupKind::WindowMenu, Bit(xcMenuItem), true},
      {TPopupKind::WindowMenu, Bit(xcPopupMenu) | Bit(xcSystemMenu), false},
      {TPopupKind::SystemMenu, Bit(xcSystemMenu), true},
      {TPopupKind::SystemMenu, Bit(xcPopupMenu) | Bit(xcMainMenu), false},
      {TPopupKind::Other, kDefaultSkinControls, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PopupMenuSkinned(c.kind, c.controls), c.skinned)
        << "kind " << static_cast<int>(c.kind) << ", controls " << std::hex << c.controls;
  }
}

// From the case names, the state's fields read as separator, selected and enabled. Frame 4 appears
// only when an item is both selected and enabled, and a separator uses frame 2.
TEST(MenuRules, ItemPictureAndTextColourFollowTheItemsState) {
  TSkinColourTable colours;
  colours.colours[kMenuText] = 0x202020;
  colours.colours[kHilightText] = 0xFFFFFF;
  colours.colours[kButtonShadow] = 0x909090;
  struct Case {
    const char* name;
    TMenuItemState item;
    int frame;
    uint32_t colour;
  };
  // A disabled item takes the shadow colour even under the selection, which overrides the
  // highlight text colour.
  const Case cases[] = {
      {"plain", {false, false, true}, 1, 0x202020},
      {"selected", {false, true, true}, 4, 0xFFFFFF},
      {"disabled", {false, false, false}, 1, 0x909090},
      {"disabled under the selection", {false, true, false}, 1, 0x909090},
      {"separator", {true, false, true}, 2, 0x202020},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuItemFrame(c.item), c.frame) << c.name;
    EXPECT_EQ(MenuItemTextColour(colours, c.item), c.colour) << c.name;
  }
  // When the shadow colour equals the menu text colour, the disabled text falls back to the system
  // button shadow colour so it still looks different.
  colours.colours[kButtonShadow] = 0x202020;
  EXPECT_EQ(MenuItemTextColour(colours, {false, false, false}), SystemColour(kSysButtonShadow))
      << "a grey that is the text colour itself cannot mark a disabled item";
}

}  // namespace
}  // namespace tessalo::skin
