#pragma once
// Which fonts the report dialogs use. Verdana and its companions carry only the Western
// character set; on other systems the dialogs keep to fonts that have the system's.

#include <string>

namespace tessalo {

// The Western ANSI code page.
inline constexpr unsigned kWesternCodePage = 1252;

struct TDialogFontChoice {
  std::string face;         // the dialogs' text
  int points = 0;           // of the text and of the fixed-pitch font
  std::string fixedFace;    // the report pages
  std::string captionFace;  // the bold caption
};

TDialogFontChoice DialogFontChoiceFor(unsigned ansiCodePage);

// The character height (a negative font height) of `points` on a device with
// `pixelsPerInch` logical pixels per inch, rounded to the nearest pixel.
int FontHeightForPoints(int points, int pixelsPerInch);

}  // namespace tessalo
