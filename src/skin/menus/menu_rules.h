#pragma once
// The choices behind a skinned menu that need no window: which popup menus a skin
// component takes, and how one item looks (its picture in [MenuItem] and its text colour).

#include <cstdint>

#include "skin/data/colour_table.h"
#include "skin/data/skin_types.h"

namespace tessalo::skin {

// What the menu that is about to open belongs to: nothing the skin knows (a control's
// own menu), a skinned window's menu, or a skinned window's system menu.
enum class TPopupKind { Other, WindowMenu, SystemMenu };

// Whether a component with these switches skins a popup menu of that kind.
bool PopupMenuSkinned(TPopupKind kind, TSkinControls controls);

// [MenuItem] holds five pictures: item, separator, unused, selected, unused.
inline constexpr int kMenuItemFrames = 5;

struct TMenuItemState {
  bool separator = false;
  bool selected = false;
  bool enabled = true;
};

// The picture (from 1) of [MenuItem] behind the item. A disabled item is never drawn
// selected: its grey text would be unreadable on the selection.
int MenuItemFrame(const TMenuItemState& item);

// The skin colour of the item's text (it may name a system colour). A disabled item is
// grey; when the skin's grey is its menu text colour, the platform's grey is taken.
uint32_t MenuItemTextColour(const TSkinColourTable& colours, const TMenuItemState& item);

}  // namespace tessalo::skin
