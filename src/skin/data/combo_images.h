#pragma once
// Pictures built from several elements when the skin loads: the combo box drawn whole
// (edge, button and arrow per state), the combo arrow on its own, and the tool bar
// background.

#include <cstdint>
#include <functional>
#include <memory>

#include "skin/data/skin_elements.h"

namespace tessalo::skin {

// Width and height of one state of the combined combo-box picture.
inline constexpr int kComboWidth = 50;
inline constexpr int kComboHeight = 21;

// When both sunkEdge and comboButton exist: comboButton becomes the whole combo box per
// state (Style 2) and sunkEdge its left-right mirror, for right-to-left windows.
// buttonWidth is the platform's scroll-arrow width + 2; extraImages may be null.
void CombineComboImages(TDataSkinObject& sunkEdge, TDataSkinBorder& comboButton,
                        const TDataSkinObject* extraImages, int buttonWidth);

// The combo arrow ("ComboxArrow"): cut from the combined picture, or the button image on
// the button face colour when there is no edge; nullptr when there is no button.
std::unique_ptr<TDataSkinObject> BuildComboArrow(const TDataSkinObject* sunkEdge,
                                                 const TDataSkinBorder* comboButton,
                                                 uint32_t buttonFace);

// The tool bar background ("Toolbar"), 10 x 40, from plain colours: buttonFace and the
// title sample colour.
std::unique_ptr<TDataSkinObject> BuildToolbarBack(uint32_t buttonFace, uint32_t titleSample);

}  // namespace tessalo::skin
