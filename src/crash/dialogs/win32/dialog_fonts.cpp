/*
 * Builds the dialog fonts from the system message font, resized to the chosen point size at the
 * screen's vertical resolution and given faces chosen for the ANSI code page. Each variant is a
 * separate font handle owned by its UniqueFont.
 */
#include "crash/dialogs/win32/dialog_fonts.h"

#include <cstring>
#include <string>

namespace tessalo {
namespace {

LOGFONTA MessageFont() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return metrics.lfMessageFont;
  }
  // Falls back to the stock GUI font when the non-client metrics cannot be read.
  LOGFONTA font{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return font;
}

UniqueFont Variant(LOGFONTA font, const std::string& face, LONG weight, bool underlined) {
  // Faces longer than LF_FACESIZE - 1 characters are cut short, and the next line always
  // terminates the name.
  std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  font.lfFaceName[LF_FACESIZE - 1] = '\0';
  font.lfWeight = weight;
  font.lfUnderline = underlined ? TRUE : FALSE;
  return UniqueFont(CreateFontIndirectA(&font));
}

}  // namespace

TDialogFontChoice DialogFontChoice() {
  return DialogFontChoiceFor(GetACP());
}

TDialogFonts TDialogFonts::Make() {
  const TDialogFontChoice choice = DialogFontChoice();
  // 96 is used when no screen device context can be obtained.
  int pixelsPerInch = 96;
  {
    // The scope releases the screen context before any font is created.
    ScopedGetDc screen(nullptr);
    if (screen.Get()) {
      pixelsPerInch = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    }
  }
  LOGFONTA base = MessageFont();
  base.lfHeight = FontHeightForPoints(choice.points, pixelsPerInch);
  base.lfWidth = 0;
  base.lfItalic = FALSE;
  base.lfStrikeOut = FALSE;

  TDialogFonts fonts;
  fonts.normal = Variant(base, choice.face, FW_NORMAL, false);
  fonts.bold = Variant(base, choice.face, FW_BOLD, false);
  fonts.underlined = Variant(base, choice.face, FW_NORMAL, true);
  fonts.boldUnderlined = Variant(base, choice.face, FW_BOLD, true);
  fonts.caption = Variant(base, choice.captionFace, FW_BOLD, false);
  LOGFONTA fixed = base;
  // Asking for fixed pitch lets the font mapper still pick a monospaced font when the named face
  // is not installed.
  fixed.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  fonts.fixed = Variant(fixed, choice.fixedFace, FW_NORMAL, false);
  fonts.fixedBold = Variant(fixed, choice.fixedFace, FW_BOLD, false);
  return fonts;
}

}  // namespace tessalo
