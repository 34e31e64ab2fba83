#pragma once
// How wide a skinned message dialog must be for its whole title to show between the
// skin's title shift and its right clip.

#include "skin/data/skin_elements.h"

namespace tessalo::skin {

struct TDialogWidening {
  int width = 0;       // the dialog's new window width
  int childShift = 0;  // how far its child windows move right to stay centred
  bool operator==(const TDialogWidening&) const = default;
};

// fittedWidth: the window width with the skin's borders; textWidth: the title in the
// caption font; maxWidth: the widest the dialog may become (the work area). A skin's
// margins may be anything: the result never exceeds maxWidth, never narrows the dialog.
TDialogWidening WidenForTitle(const TDataSkinTitle* title, int fittedWidth, int textWidth,
                              int maxWidth);

}  // namespace tessalo::skin
