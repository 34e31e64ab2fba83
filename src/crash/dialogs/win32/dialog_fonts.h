#pragma once
// The fonts of the report dialogs: the system's message font in the face and size chosen
// for this system's code page, its variants, and the fixed-pitch fonts of the report pages.

#include <windows.h>

#include "crash/dialogs/dialog_font_choice.h"
#include "framework/handles.h"

namespace tessalo {

// The choice for this system's ANSI code page.
TDialogFontChoice DialogFontChoice();

struct TDialogFonts {
  UniqueFont normal;
  UniqueFont bold;
  UniqueFont underlined;
  UniqueFont boldUnderlined;
  UniqueFont caption;  // bold, in the caption face
  UniqueFont fixed;
  UniqueFont fixedBold;

  static TDialogFonts Make();
};

}  // namespace tessalo
