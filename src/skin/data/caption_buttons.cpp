/*
 * Builds the frame's caption-button list from INI sections. ReadCaptionButtons keeps the sections
 * that IsCaptionButtonSection accepts, reads each one with ReadButton, and appends the three MDI
 * buttons from AddMdiButtons after them. Sections are handled in the order given, because a help
 * button (action 4) copies the position of the last maximize button with visibility 2 seen before
 * it.
 */
#include "skin/data/caption_buttons.h"

#include <optional>

#include "skin/primitives/image_copy.h"

namespace tessalo::skin {
namespace {

// Upper-cases ASCII letters only and leaves every other byte as it is.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

bool IsCaptionButtonSection(const std::string& upper) {
  // Accepts any name that starts with "BUTTON" except "BUTTON", "BUTTONS", "BUTTON.RADIO" and
  // "BUTTON.CHECKBOX".
  return upper.starts_with("BUTTON") && upper != "BUTTON" && upper != "BUTTONS" &&
         upper != "BUTTON.RADIO" && upper != "BUTTON.CHECKBOX";
}

// A strip up to 3.8 times as wide as high holds 3 frames, a wider one 6.
int32_t FrameCountOf(const TDataSkinSysButton& button) {
  if (button.bitmap.IsEmpty()) {
    return 6;
  }
  double ratio = static_cast<double>(button.bitmap.Width()) / button.bitmap.Height();
  // A negative action gives 6 frames whatever the strip's shape. Otherwise a 57 x 19 strip (ratio
  // 3.0) gives 3 frames and a 114 x 19 strip (ratio 6.0) gives 6.
  if (button.action < 0) {
    return 6;
  }
  return ratio <= 3.8 ? 3 : 6;
}

std::unique_ptr<TDataSkinSysButton> ReadButton(const TElementReader& reader,
                                               const std::string& section) {
  auto button = std::make_unique<TDataSkinSysButton>();
  button->name = Upper(section);
  button->action = reader.Integer(section, "Action", 0);
  button->align = reader.Integer(section, "Align", 0);
  button->xCoord = reader.Integer(section, "Xcoord", 0);
  button->yCoord = reader.Integer(section, "Ycoord", 0);
  button->visibility = reader.Integer(section, "Visibility", 0);
  // Visibility1 defaults to -1 for action -1 and to 0 for any other action.
  button->visibility1 = reader.Integer(section, "Visibility1", button->action == -1 ? -1 : 0);
  button->combineOp = reader.Integer(section, "CombineOp", -1);
  button->frame = reader.Integer(section, "frame", 0);
  button->bitmap = reader.ImageOfKey(section, "ButtonImage");
  // A frame of 0 means the count was not given, so it is derived from the strip's shape.
  if (button->frame == 0) {
    button->frame = FrameCountOf(*button);
    // The icon buttons show the window's icon instead (Part of the frame painter).
    if (button->action == 3 || button->action == 11) {
      button->bitmap = TPixelImage();
    }
  }
  return button;
}

void AddMdiButtons(const TElementReader& reader, TSysButtonList& buttons) {
  TPixelImage strip = reader.ImageOfKey("MDICONTROLS", "Image");
  // The strip holds 12 equal frames, 4 per button. A 192-pixel strip gives w = 16, so button i is
  // cut from x = 64*i with a width of 64.
  int w = strip.Width() / 12;
  for (int i = 0; i < 3; ++i) {
    auto button = std::make_unique<TDataSkinSysButton>();
    button->name = "MDICONTROLS";
    button->action = 7 + i;
    button->align = button->visibility = button->visibility1 = 100;
    button->frame = 4;
    // Buttons are placed right to left with a 4-pixel gap: w = 16 gives x coordinates 60, 40 and
    // 20 for actions 7, 8 and 9.
    button->xCoord = (w + 4) * (3 - i);
    // When the strip is narrower than 12 pixels or absent, w is 0 and the buttons are kept without
    // a picture.
    if (w > 0) {
      button->bitmap = Crop(strip, Rect{4 * w * i, 0, 4 * w, strip.Height()});
    }
    buttons.push_back(std::move(button));
  }
}

}  // namespace

TSysButtonList ReadCaptionButtons(const TElementReader& reader,
                                  const std::vector<std::string>& sections) {
  TSysButtonList buttons;
  std::optional<std::pair<int32_t, int32_t>> maximizePoint;
  for (const std::string& section : sections) {
    if (!IsCaptionButtonSection(Upper(section))) {
      continue;
    }
    // A section with Action -1 is kept only when its Visibility is given as 0; a missing
    // Visibility reads as -1, so the section is skipped.
    if (reader.Integer(section, "Action", 0) == -1 &&
        reader.Integer(section, "Visibility", -1) != 0) {
      continue;
    }
    auto button = ReadButton(reader, section);
    if (button->action == 1 && button->visibility == 2) {
      maximizePoint = {button->xCoord, button->yCoord};
    } else if (button->action == 4) {
      // The help button takes the place of the maximize button it stands in for.
      button->xCoord = maximizePoint ? maximizePoint->first : 0;
      button->yCoord = maximizePoint ? maximizePoint->second : 0;
    }
    buttons.push_back(std::move(button));
  }
  // The three MDI buttons are always appended, even when there is no [MDICONTROLS] section.
  AddMdiButtons(reader, buttons);
  return buttons;
}

}  // namespace tessalo::skin
