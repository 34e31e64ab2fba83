#pragma once
// The variants of a dialog's own font that the report dialogs use, and the fixed-pitch
// font of the report pages.

#include <windows.h>

#include <string>

#include "framework/handles.h"

namespace tessalo {

struct TDialogFonts {
  UniqueFont bold;
  UniqueFont underlined;
  UniqueFont caption;  // bold, a little larger

  static TDialogFonts For(HWND dialog);
};

// "Lucida Console" on Western systems, else "Courier New".
std::string FixedFontName();

}  // namespace tessalo
