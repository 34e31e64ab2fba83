#pragma once
// Colours and fonts of controls, and the process's cache of their GDI objects.

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "framework/handles.h"

namespace tessalo {

// 0x00BBGGRR, or 0xFF0000nn for system colour nn.
using TColor = int32_t;
constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
constexpr TColor clBtnText = clSystemColor | COLOR_BTNTEXT;
constexpr TColor clGrayText = clSystemColor | COLOR_GRAYTEXT;
constexpr TColor clBtnShadow = clSystemColor | COLOR_BTNSHADOW;
constexpr TColor clHighlight = clSystemColor | COLOR_HIGHLIGHT;
constexpr TColor clInfoBk = clSystemColor | COLOR_INFOBK;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNavy = 0x800000;
constexpr TColor clMaroon = 0x000080;

COLORREF ColorToRgb(TColor color);
// Colour identifiers of the form definition (clBtnFace, clWhite, ...); false if unknown.
bool ColorFromIdent(const std::string& ident, TColor& color);
std::string ColorToIdent(TColor color);

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
  std::string name = "MS Sans Serif";
  int height = -11;  // negative: character height in pixels
  uint8_t style = 0;
  TColor color = clWindowText;
  auto Key() const { return std::tie(name, height, style); }
  bool operator==(const TFont&) const = default;
};

// Shared fonts and brushes, created once per distinct value.
class TGraphicsCache {
 public:
  HFONT Font(const TFont& font);
  HBRUSH Brush(TColor color);

 private:
  std::map<std::tuple<std::string, int, uint8_t>, UniqueFont> fonts_;
  std::map<TColor, UniqueBrush> brushes_;
};

}  // namespace tessalo
