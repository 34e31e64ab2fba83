/*
 * Converts between text pictures and TPixelImage for the tests, and gives GoogleTest printers for
 * rectangles and copy pieces. ColourOf is the one mapping used both ways: ImageFromText applies it
 * to each character, and TextOf searches its symbol list for the symbol whose colour matches.
 */
#include "image_text.h"

#include <stdexcept>

#include "skin/primitives/colour_arithmetic.h"

namespace tessalo::skin::testing {

uint32_t ColourOf(char symbol) {
  switch (symbol) {
    case '.':
      return 0;
    case '*':
      return kKeyColour;
    case 'm':
      return 0xFF01FF;
    default: {
      // Distinct per symbol, none of them black or magenta.
      const auto code = static_cast<uint32_t>(static_cast<unsigned char>(symbol));
      // Red carries the character code, which keeps symbols apart, and a green of 0x80 or more
      // rules out black and magenta.
      return MakeColour(code, 0x80 + (code & 0x3F), 0x20);
    }
  }
}

// The first row fixes the width. Any later row of a different length throws std::invalid_argument,
// and no rows at all give a 0 x 0 image.
TPixelImage ImageFromText(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  TPixelImage image(width, height);
  for (int y = 0; y < height; ++y) {
    if (static_cast<int>(rows[static_cast<size_t>(y)].size()) != width) {
      throw std::invalid_argument("rows of a picture differ in length");
    }
    for (int x = 0; x < width; ++x) {
      image.SetPixel(x, y, ColourOf(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]));
    }
  }
  return image;
}

std::vector<std::string> TextOf(const TPixelImage& image) {
  // Lower-case m is left out of the letter run because ColourOf gives 'm' its own near-magenta
  // colour, listed third.
  static const std::string kSymbols =
      ".*mABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklnopqrstuvwxyz0123456789";
  std::vector<std::string> rows;
  for (int y = 0; y < image.Height(); ++y) {
    std::string row;
    for (int x = 0; x < image.Width(); ++x) {
      char symbol = '?';
      // The first symbol whose colour matches wins, and pixels matching none stay '?'.
      for (char candidate : kSymbols) {
        if (ColourOf(candidate) == image.Pixel(x, y)) {
          symbol = candidate;
          break;
        }
      }
      row += symbol;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace tessalo::skin::testing

namespace tessalo {
// GoogleTest finds these PrintTo overloads through argument-dependent lookup, so each sits in its
// type's namespace. A rectangle prints as {left,top widthxheight}, and a piece as its from
// rectangle, then ->, then its to rectangle.
void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "{" << rect.left << "," << rect.top << " " << rect.width << "x" << rect.height << "}";
}
}  // namespace tessalo

namespace tessalo::skin {
void PrintTo(const TCopyPiece& piece, std::ostream* out) {
  PrintTo(piece.from, out);
  *out << "->";
  PrintTo(piece.to, out);
}
}  // namespace tessalo::skin
