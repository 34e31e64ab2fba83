#pragma once
// Small pictures written as text for the primitives' tests: one character per pixel,
// '.' black, '*' the key colour (magenta), 'm' magenta with green 1, and any other letter
// or digit a colour of its own.

#include <ostream>
#include <string>
#include <vector>

#include "framework/layout/geometry.h"
#include "skin/primitives/pixel_image.h"
#include "skin/primitives/slice_geometry.h"

namespace tessalo::skin::testing {

uint32_t ColourOf(char symbol);
TPixelImage ImageFromText(const std::vector<std::string>& rows);
// Colours no symbol stands for read as '?'.
std::vector<std::string> TextOf(const TPixelImage& image);

}  // namespace tessalo::skin::testing

// Readable failure messages for rectangles and pieces.
namespace tessalo {
void PrintTo(const Rect& rect, std::ostream* out);
}  // namespace tessalo
namespace tessalo::skin {
void PrintTo(const TCopyPiece& piece, std::ostream* out);
}  // namespace tessalo::skin
