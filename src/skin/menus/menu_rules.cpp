/*
 * Decides, without any window, whether a component's switches skin a popup menu of a given kind.
 * It also picks an item's [MenuItem] picture and its text colour from the item's state.
 */
#include "skin/menus/menu_rules.h"

namespace tessalo::skin {

bool PopupMenuSkinned(TPopupKind kind, TSkinControls controls) {
  switch (kind) {
    case TPopupKind::Other:
      return Has(controls, xcPopupMenu);
    case TPopupKind::WindowMenu:
      return Has(controls, xcMainMenu) || Has(controls, xcMenuItem);
    case TPopupKind::SystemMenu:
      return Has(controls, xcSystemMenu);
  }
  return false;
}

int MenuItemFrame(const TMenuItemState& item) {
  if (item.separator) {
    return 2;
  }
  // A selected but disabled item gets picture 1, the plain item. Only a selected enabled item gets
  // picture 4.
  return item.selected && item.enabled ? 4 : 1;
}

uint32_t MenuItemTextColour(const TSkinColourTable& colours, const TMenuItemState& item) {
  if (!item.enabled) {
    uint32_t shadow = colours[kButtonShadow];
    return shadow == colours[kMenuText] ? SystemColour(kSysButtonShadow) : shadow;
  }
  return colours[item.selected ? kHilightText : kMenuText];
}

}  // namespace tessalo::skin
