#pragma once
// Everything a skin provides once its INI description has been built: the element
// objects, the colours and the skin's name. A missing element is null; its consumers
// then draw that part the standard way.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/data/caption_buttons.h"
#include "skin/data/colour_table.h"
#include "skin/data/skin_elements.h"

namespace tessalo::skin {

struct TSkinModel {
  std::string skinName;

  std::unique_ptr<TDataSkinBorder> borderLeft;
  std::unique_ptr<TDataSkinBorder> borderRight;
  std::unique_ptr<TDataSkinBorder> borderTop;
  std::unique_ptr<TDataSkinBorder> borderBottom;
  std::unique_ptr<TDataSkinTitle> title;
  std::unique_ptr<TDataSkinButton> buttons;
  TSysButtonList sysButtons;
  std::unique_ptr<TDataSkinBorder> progress;
  std::unique_ptr<TDataSkinObject> progressChunk;
  std::unique_ptr<TDataSkinObject> menuBar;
  std::unique_ptr<TDataSkinObject> groupBoxEdge;
  std::unique_ptr<TDataSkinBoxLabel> groupBox;
  std::unique_ptr<TDataSkinBorder> tabs;
  std::unique_ptr<TDataSkinObject> statusBarEdges;
  std::unique_ptr<TDataSkinObject> tabPane;
  std::unique_ptr<TDataSkinObject> toolBars;
  std::unique_ptr<TDataSkinBorder> comboButton;
  std::unique_ptr<TDataSkinObject> sunkEdge;
  std::unique_ptr<TDataSkinObject> extraImages;
  std::unique_ptr<TDataSkinObject> headerbar;
  std::unique_ptr<TDataSkinObject> menuItem;
  std::unique_ptr<TDataSkinObject> menuBackground;
  std::unique_ptr<TDataSkinObject> scrollArrows;
  std::unique_ptr<TDataSkinObject> horzScroll;
  std::unique_ptr<TDataSkinObject> vertScroll;
  std::unique_ptr<TDataSkinObject> horzScrollThumb;
  std::unique_ptr<TDataSkinObject> vertScrollThumb;
  std::unique_ptr<TDataSkinObject> thumbHorz;
  std::unique_ptr<TDataSkinObject> thumbVert;
  std::unique_ptr<TDataSkinObject> thumbLeft;
  std::unique_ptr<TDataSkinObject> thumbRight;
  std::unique_ptr<TDataSkinObject> thumbUp;
  std::unique_ptr<TDataSkinObject> thumbDown;
  std::unique_ptr<TDataSkinBorder> upDownHorz;
  std::unique_ptr<TDataSkinBorder> upDownVert;
  std::unique_ptr<TDataSkinObject> track;
  std::unique_ptr<TDataSkinObject> trackVert;
  std::unique_ptr<TDataSkinObject> toolbarBack;
  std::unique_ptr<TDataSkinObject> comboArrow;

  TSkinColourTable colours;
  std::vector<uint32_t> colourList;  // what the elements' colour indexes point into
  std::array<uint32_t, 10> customColours{};
  // A colour of the caption bar, from which tool bar tints are derived (may name a
  // system colour).
  uint32_t titleSampleColour = 0;
};

}  // namespace tessalo::skin
