#include "crash/dialogs/win32/dialog_fonts.h"

namespace tessalo {

TDialogFonts TDialogFonts::For(HWND dialog) {
  LOGFONTA base{};
  auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  if (!font || !GetObjectA(font, sizeof base, &base)) {
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof base, &base);
  }
  TDialogFonts fonts;
  LOGFONTA variant = base;
  variant.lfWeight = FW_BOLD;
  fonts.bold.Reset(CreateFontIndirectA(&variant));
  variant = base;
  variant.lfUnderline = TRUE;
  fonts.underlined.Reset(CreateFontIndirectA(&variant));
  variant = base;
  variant.lfWeight = FW_BOLD;
  variant.lfHeight = base.lfHeight < 0 ? base.lfHeight - 2 : base.lfHeight + 2;
  fonts.caption.Reset(CreateFontIndirectA(&variant));
  return fonts;
}

std::string FixedFontName() {
  return GetACP() == 1252 ? "Lucida Console" : "Courier New";
}

}  // namespace tessalo
