/*
 * Picks the dialog fonts from the ANSI code page and turns point sizes into the negative pixel
 * heights of a logical font.
 */
#include "crash/dialogs/dialog_font_choice.h"

namespace tessalo {

TDialogFontChoice DialogFontChoiceFor(unsigned ansiCodePage) {
  if (ansiCodePage == kWesternCodePage) {
    return {"Verdana", 8, "Lucida Console", "Tahoma"};
  }
  return {"MS Sans Serif", 10, "Courier New", "MS Sans Serif"};
}

int FontHeightForPoints(int points, int pixelsPerInch) {
  const long long scaled = static_cast<long long>(points) * pixelsPerInch;
  // Rounds half up: 8 points at 96 pixels per inch gives 768, and (768 + 36) / 72 = 11, so the
  // result is -11.
  return -static_cast<int>((scaled + 36) / 72);
}

}  // namespace tessalo
