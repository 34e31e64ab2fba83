/*
 * Converts between TColor values, their definition identifiers and GDI colours. Fonts and brushes
 * are handed out from a cache, so each distinct font or colour gets one GDI object. The cache owns
 * every handle it returns, and they are deleted when the cache is destroyed.
 */
#include "framework/graphics.h"

namespace tessalo {

namespace {

struct ColorName {
  TColor color;
  const char* name;
};
// Both ColorFromIdent and ColorToIdent search this table in order; a colour missing from it has no
// identifier.
constexpr ColorName kColorNames[] = {
    {clBtnFace, "clBtnFace"},     {clWindow, "clWindow"},     {clWindowText, "clWindowText"},
    {clBtnText, "clBtnText"},     {clGrayText, "clGrayText"}, {clBtnShadow, "clBtnShadow"},
    {clHighlight, "clHighlight"}, {clInfoBk, "clInfoBk"},     {clBlack, "clBlack"},
    {clWhite, "clWhite"},         {clNavy, "clNavy"},         {clMaroon, "clMaroon"},
    {0x008000, "clGreen"},        {0x0000FF, "clRed"},        {0xFF0000, "clBlue"},
    {0x808080, "clGray"},         {0xC0C0C0, "clSilver"},     {0x00FFFF, "clYellow"},
};

}  // namespace

COLORREF ColorToRgb(TColor color) {
  // System colours have all top-byte bits set, and their low byte is the index for GetSysColor, so
  // clBtnFace resolves to the current COLOR_BTNFACE. Any other value keeps only its low 24 bits.
  if ((color & clSystemColor) == clSystemColor) {
    return GetSysColor(color & 0xFF);
  }
  return static_cast<COLORREF>(color & 0xFFFFFF);
}

bool ColorFromIdent(const std::string& ident, TColor& color) {
  for (const ColorName& entry : kColorNames) {
    // The match ignores case, so clwhite finds clWhite.
    if (_stricmp(entry.name, ident.c_str()) == 0) {
      color = entry.color;
      return true;
    }
  }
  return false;
}

std::string ColorToIdent(TColor color) {
  for (const ColorName& entry : kColorNames) {
    if (entry.color == color) {
      return entry.name;
    }
  }
  // Returns an empty string for a colour without a name, such as an arbitrary RGB value.
  return {};
}

HFONT TGraphicsCache::Font(const TFont& font) {
  // Colour is not part of the key because an HFONT carries no colour, so fonts that differ only in
  // colour share one handle.
  auto key = std::make_tuple(font.name, font.height, font.style);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) {
    return found->second.Get();
  }
  LOGFONTA logFont{};
  logFont.lfHeight = font.height;
  logFont.lfWeight = (font.style & fsBold) ? FW_BOLD : FW_NORMAL;
  logFont.lfItalic = (font.style & fsItalic) != 0;
  logFont.lfUnderline = (font.style & fsUnderline) != 0;
  logFont.lfStrikeOut = (font.style & fsStrikeOut) != 0;
  logFont.lfCharSet = DEFAULT_CHARSET;
  logFont.lfQuality = DEFAULT_QUALITY;
  // lstrcpynA truncates a longer face name and always ends it with a terminator.
  lstrcpynA(logFont.lfFaceName, font.name.c_str(), LF_FACESIZE);
  HFONT handle = CreateFontIndirectA(&logFont);
  fonts_.emplace(key, UniqueFont(handle));
  return handle;
}

HBRUSH TGraphicsCache::Brush(TColor color) {
  auto found = brushes_.find(color);
  if (found != brushes_.end()) {
    return found->second.Get();
  }
  // A system colour is turned into RGB when its brush is first made, and that same brush is
  // returned for the colour from then on.
  HBRUSH handle = CreateSolidBrush(ColorToRgb(color));
  brushes_.emplace(color, UniqueBrush(handle));
  return handle;
}

}  // namespace tessalo
