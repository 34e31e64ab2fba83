#pragma once
// The switches of the skin component: which controls are skinned, behaviour options and
// which windows a component serves, with their stored names in bit order.

#include <cstdint>
#include <string>
#include <vector>

namespace tessalo::skin {

// Bit numbers of TSkinControlType members; the set occupies 32 bits.
enum TSkinControlType : int {
  xcMainMenu,
  xcPopupMenu,
  xcMenuItem,
  xcToolbar,
  xcControlbar,
  xcCombo,
  xcCheckBox,
  xcRadioButton,
  xcProgress,
  xcScrollbar,
  xcEdit,
  xcButton,
  xcBitBtn,
  xcSpeedButton,
  xcSpin,
  xcPanel,
  xcGroupBox,
  xcStatusBar,
  xcTab,
  xcTrackBar,
  xcSystemMenu,
  xcFastReport,
};

// Bit numbers of TSkinOption members; the set occupies 16 bits.
enum TSkinOption : int {
  xoMDIScrollbar,
  xoMenuMerge,
  xoTransparent,
  xoPreview,
  xoParentBackGround,
  xoNoFocusRect,
  xoToolbarBK,
  xoToolbarButton,
  xoMDIChildBorder,
  xoMenuBG,
  xoCaptionButtonHint,
  xoFormScrollbar,
};

enum TSkinFormType : int { sfMainform, sfOnlyThisForm, sfDialog, sfDLL };

using TSkinControls = uint32_t;
using TSkinOptions = uint16_t;

constexpr uint32_t Bit(int member) {
  return 1u << member;
}
constexpr bool Has(uint32_t set, int member) {
  return (set & Bit(member)) != 0;
}

inline constexpr TSkinControls kAllSkinControls = (1u << (xcFastReport + 1)) - 1;
inline constexpr TSkinControls kDefaultSkinControls =
    kAllSkinControls & ~Bit(xcMenuItem) & ~Bit(xcFastReport);
inline constexpr TSkinOptions kDefaultSkinOptions =
    Bit(xoPreview) | Bit(xoToolbarBK) | Bit(xoCaptionButtonHint);

const std::vector<std::string>& SkinControlTypeNames();
const std::vector<std::string>& SkinOptionNames();
const std::vector<std::string>& SkinFormTypeNames();

}  // namespace tessalo::skin
