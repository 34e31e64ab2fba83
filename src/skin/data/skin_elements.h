#pragma once
// The skin's element objects: what the painters read, built once from the skin's INI
// description. Images are kept as pixel images; magenta marks transparent pixels.

#include <cstdint>
#include <string>

#include "skin/primitives/frame_strip.h"
#include "skin/primitives/pixel_image.h"

namespace tessalo::skin {

// "Not given" for the title's text colours.
inline constexpr uint32_t kColourNotGiven = 0x1FFFFFFF;

struct TDataSkinObject {
  virtual ~TDataSkinObject() = default;

  TMargins margins;
  TPixelImage bitmap;
  int32_t trans = 0;  // non-zero: drawn leaving the key colour out
  int32_t tile = 0;   // 1: the centre piece is tiled instead of stretched
  std::string name;
  int32_t frame = 0;  // state images in bitmap
  int32_t style = 0;
  // Indexes into the skin's colour list, -1 for none.
  int32_t normalColour = -1;
  int32_t mouseOverColour = -1;
  int32_t pressedColour = -1;
  uint32_t normalColour2 = 0;
  uint32_t mouseOverColour2 = 0;
  uint32_t pressedColour2 = 0;
};

struct TDataSkinBorder : TDataSkinObject {
  TPixelImage mask;
};

struct TDataSkinTitle : TDataSkinObject {
  int32_t textAlignment = 0;
  int32_t textbackground = 0;
  int32_t fontHeight = 0;
  int32_t txtBackLeft = 0;
  int32_t txtBackRight = 0;
  uint32_t activeText = kColourNotGiven;
  uint32_t inActiveText = kColourNotGiven;
};

struct TDataSkinButton : TDataSkinObject {
  TPixelImage checkButton;
  TPixelImage radioButton;
  int32_t radioButtonFrame = 0;
  int32_t checkButtonFrame = 0;
  bool normalColour2Given = false;
  bool mouseOverColour2Given = false;
  bool pressedColour2Given = false;
};

// One caption button.
struct TDataSkinSysButton : TDataSkinObject {
  int32_t action = 0;
  int32_t align = 0;
  int32_t xCoord = 0;
  int32_t yCoord = 0;
  int32_t combineOp = -1;
  int32_t visibility = 0;
  int32_t visibility1 = 0;
};

// The group box caption.
struct TDataSkinBoxLabel : TDataSkinObject {
  int32_t backgroundLeftShift = 0;
  int32_t backgroundRightShift = 0;
  int32_t backgroundAlignment = 0;
};

}  // namespace tessalo::skin
