/*
 * Supplies the stored names of the control, option and form-type switches, each list in its enum's
 * order so that position i names bit or value i.
 */
#include "skin/data/skin_types.h"

namespace tessalo::skin {

const std::vector<std::string>& SkinControlTypeNames() {
  // A function-local static is built once, on the first call, and the same vector is returned
  // after; 22 names for xcMainMenu through xcFastReport.
  static const std::vector<std::string> names = {
      "xcMainMenu", "xcPopupMenu",   "xcMenuItem",   "xcToolbar",   "xcControlbar", "xcCombo",
      "xcCheckBox", "xcRadioButton", "xcProgress",   "xcScrollbar", "xcEdit",       "xcButton",
      "xcBitBtn",   "xcSpeedButton", "xcSpin",       "xcPanel",     "xcGroupBox",   "xcStatusBar",
      "xcTab",      "xcTrackBar",    "xcSystemMenu", "xcFastReport"};
  return names;
}

const std::vector<std::string>& SkinOptionNames() {
  // 12 names, one per TSkinOption bit, all within the 16-bit TSkinOptions set.
  static const std::vector<std::string> names = {
      "xoMDIScrollbar",     "xoMenuMerge",   "xoTransparent",       "xoPreview",
      "xoParentBackGround", "xoNoFocusRect", "xoToolbarBK",         "xoToolbarButton",
      "xoMDIChildBorder",   "xoMenuBG",      "xoCaptionButtonHint", "xoFormScrollbar"};
  return names;
}

const std::vector<std::string>& SkinFormTypeNames() {
  static const std::vector<std::string> names = {"sfMainform", "sfOnlyThisForm", "sfDialog",
                                                 "sfDLL"};
  return names;
}

}  // namespace tessalo::skin
