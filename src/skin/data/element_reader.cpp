/*
 * TElementReader turns INI sections into skin element objects. ReadGenericKeys reads the shared
 * keys (margins, image, flags and colours), while other methods read their own layouts from
 * [Personality] and from the sections [Buttons], [Progress] and [GroupBox]. Images are loaded from
 * the store and decoded with DecodeBmp, and an image that cannot be held becomes empty. Missing
 * numbers take defaults and the second text colours fall back to buttonText_. Border, Progress and
 * MenuBar return nullptr when their image key is absent.
 */
#include "skin/data/element_reader.h"

#include <new>
#include <string>

#include "skin/data/bmp_decoder.h"
#include "skin/data/colour_text.h"
#include "skin/store/bitmap_entry.h"

namespace tessalo::skin {
namespace {

constexpr char kPersonality[] = "Personality";

// Values above 1 become `above`: 0 for tiling flags, 1 for the stretch-like ones.
int32_t Flag(int32_t value, int32_t above) {
  // Values of 0, 1 and below pass unchanged, so Tile=2 becomes 0 and Stretch=5 becomes 1.
  return value > 1 ? above : value;
}

// For example, Key("Left", "TopHeight") gives "LeftTopHeight".
std::string Key(std::string_view prefix, std::string_view suffix) {
  return std::string(prefix) + std::string(suffix);
}

}  // namespace

TPixelImage TElementReader::Image(std::string_view value) const {
  try {
    std::vector<uint8_t> file = LoadBitmapEntry(store_, value);
    // An empty entry gives an empty image without calling the decoder.
    return file.empty() ? TPixelImage() : DecodeBmp(file);
  } catch (const std::bad_alloc&) {
    // A picture too large to hold is left out like a missing one; the rest of the skin
    // still loads.
    return {};
  }
}

TPixelImage TElementReader::ImageOfKey(std::string_view section, std::string_view key) const {
  return Image(ini_.ReadString(section, key, ""));
}

void TElementReader::ReadMargins(std::string_view section, TDataSkinObject& element) const {
  element.margins.left = Integer(section, "LeftWidth", 0);
  element.margins.top = Integer(section, "TopHeight", 0);
  element.margins.right = Integer(section, "RightWidth", 0);
  element.margins.bottom = Integer(section, "BottomHeight", 0);
}

void TElementReader::ReadGenericKeys(std::string_view section, std::string_view imageKey,
                                     TDataSkinObject& element) const {
  // The element's name is the section name exactly as given.
  element.name = std::string(section);
  ReadMargins(section, element);
  element.bitmap = ImageOfKey(section, imageKey);
  element.trans = Integer(section, "Trans", 0);
  element.tile = Flag(Integer(section, "Tile", 0), 0);
  element.frame = Integer(section, "Frame", 0);
  element.style = Integer(section, "Style", 0);
  // -1 marks a colour the section did not give.
  element.normalColour = Integer(section, "NormalColour", -1);
  element.mouseOverColour = Integer(section, "MouseOverColour", -1);
  element.pressedColour = Integer(section, "PressedColour", -1);
  // The three second colours are colour text, and blank or absent text gives buttonText_.
  element.normalColour2 =
      ParseColourText(ini_.ReadString(section, "NormalColour2", ""), buttonText_);
  element.mouseOverColour2 =
      ParseColourText(ini_.ReadString(section, "MouseOverColour2", ""), buttonText_);
  element.pressedColour2 =
      ParseColourText(ini_.ReadString(section, "PressedColour2", ""), buttonText_);
}

std::unique_ptr<TDataSkinBorder> TElementReader::GenericWithMask(std::string_view section,
                                                                 std::string_view maskKey) const {
  auto element = Generic<TDataSkinBorder>(section);
  // A mask is read only when Generic produced an element.
  if (element) {
    element->mask = ImageOfKey(section, maskKey);
  }
  return element;
}

std::unique_ptr<TDataSkinBorder> TElementReader::Border(std::string_view name) const {
  // Without a [Personality] key named after the border, there is no border element.
  if (!HasValue(kPersonality, name)) {
    return nullptr;
  }
  auto border = std::make_unique<TDataSkinBorder>();
  border->name = std::string(name);
  border->normalColour2 = border->mouseOverColour2 = border->pressedColour2 = buttonText_;
  int32_t first = Integer(kPersonality, Key(name, "TopHeight"), 0);
  int32_t second = Integer(kPersonality, Key(name, "BotHeight"), 0);
  // Side borders scale along their height, top and bottom along their width.
  if (name == "Left" || name == "Right") {
    // With LeftTopHeight=20 and LeftBotHeight=10, the left border gets margins {0, 20, 0, 10}; a
    // top border with the same numbers gets {20, 0, 10, 0}.
    border->margins = {0, first, 0, second};
  } else {
    border->margins = {first, 0, second, 0};
  }
  // Frame, Stretch and Trans all default to 1. Stretch is stored in tile, and Flag keeps any value
  // above 1 at 1.
  border->frame = Integer(kPersonality, Key(name, "Frame"), 1);
  border->tile = Flag(Integer(kPersonality, Key(name, "Stretch"), 1), 1);
  border->trans = Integer(kPersonality, Key(name, "Trans"), 1);
  // The border's image key is the border's own name.
  border->bitmap = ImageOfKey(kPersonality, name);
  return border;
}

std::unique_ptr<TDataSkinTitle> TElementReader::Title() const {
  auto title = std::make_unique<TDataSkinTitle>();
  title->name = "Title";
  title->normalColour2 = title->mouseOverColour2 = title->pressedColour2 = buttonText_;
  title->bitmap = ImageOfKey(kPersonality, "TextBack");
  // The title stores its text offsets in the margins: TextShift on the left, TextShiftVert on the
  // top and TextRightClip on the right.
  title->margins = {Integer(kPersonality, "TextShift", 0),
                    Integer(kPersonality, "TextShiftVert", 0),
                    Integer(kPersonality, "TextRightClip", 0), 0};
  title->textAlignment = Integer(kPersonality, "TextAlignment", 0);
  title->textbackground = Integer(kPersonality, "Textbackground", 0);
  title->txtBackLeft = Integer(kPersonality, "TXTBackleft", 0);
  title->txtBackRight = Integer(kPersonality, "TXTBackRight", 0);
  // The font height comes from [Fonts], defaulting to 14.
  title->fontHeight = Integer("Fonts", "FontHeight", 14);
  auto textColour = [this](std::string_view prefix) {
    int32_t red = Integer(kPersonality, Key(prefix, "R"), -1);
    int32_t green = Integer(kPersonality, Key(prefix, "G"), -1);
    int32_t blue = Integer(kPersonality, Key(prefix, "B"), -1);
    // If any of the three components is absent or negative, the colour counts as not given.
    if (red < 0 || green < 0 || blue < 0) {
      return kColourNotGiven;
    }
    // Red is packed in the low byte and each value is taken modulo 256; R=255, G=0, B=128 gives
    // 0x8000FF.
    return static_cast<uint32_t>(red % 256) | static_cast<uint32_t>(green % 256) << 8 |
           static_cast<uint32_t>(blue % 256) << 16;
  };
  title->activeText = textColour("ActiveText");
  title->inActiveText = textColour("InActiveText");
  return title;
}

std::unique_ptr<TDataSkinButton> TElementReader::Buttons() const {
  constexpr char kSection[] = "Buttons";
  // The buttons element is always created, even when the section is absent.
  auto buttons = std::make_unique<TDataSkinButton>();
  buttons->name = kSection;
  ReadMargins(kSection, *buttons);
  buttons->trans = Integer(kSection, "Trans", 0);
  buttons->tile = Flag(Integer(kSection, "Tile", 0), 0);
  buttons->bitmap = ImageOfKey(kSection, "Bitmap");
  buttons->checkButton = ImageOfKey(kSection, "CheckButton");
  buttons->radioButton = ImageOfKey(kSection, "RadioButton");
  buttons->normalColour = Integer(kSection, "NormalColour", -1);
  buttons->mouseOverColour = Integer(kSection, "MouseOverColour", -1);
  buttons->pressedColour = Integer(kSection, "PressedColour", -1);
  buttons->radioButtonFrame = Integer(kSection, "RadioButtonFrame", 0);
  buttons->checkButtonFrame = Integer(kSection, "CheckButtonFrame", 0);
  // Records whether the key had text at all, then parses it with buttonText_ as the fallback for
  // blank text.
  auto colour = [&](std::string_view key, bool& given) {
    std::string text = ini_.ReadString(kSection, key, "");
    given = !text.empty();
    return ParseColourText(text, buttonText_);
  };
  buttons->normalColour2 = colour("NormalColour2", buttons->normalColour2Given);
  buttons->mouseOverColour2 = colour("MouseOverColour2", buttons->mouseOverColour2Given);
  buttons->pressedColour2 = colour("PressedColour2", buttons->pressedColour2Given);
  return buttons;
}

std::unique_ptr<TDataSkinBorder> TElementReader::Progress() const {
  constexpr char kSection[] = "Progress";
  // A progress element exists only when [Progress] has a Bitmap key.
  if (!HasValue(kSection, "Bitmap")) {
    return nullptr;
  }
  auto progress = std::make_unique<TDataSkinBorder>();
  progress->name = kSection;
  progress->normalColour2 = progress->mouseOverColour2 = progress->pressedColour2 = buttonText_;
  progress->bitmap = ImageOfKey(kSection, "Bitmap");
  progress->style = Integer(kSection, "Style", 0);
  ReadMargins(kSection, *progress);
  progress->trans = Integer(kSection, "Trans", 0);
  // Unlike the generic Tile, values above 1 here become 1 rather than 0.
  progress->tile = Flag(Integer(kSection, "Tile", 0), 1);
  return progress;
}

std::unique_ptr<TDataSkinObject> TElementReader::MenuBar() const {
  if (!HasValue(kPersonality, "menuBar")) {
    return nullptr;
  }
  auto menuBar = std::make_unique<TDataSkinObject>();
  menuBar->name = "MenuBar";
  menuBar->normalColour2 = menuBar->mouseOverColour2 = menuBar->pressedColour2 = buttonText_;
  menuBar->bitmap = ImageOfKey(kPersonality, "menuBar");
  // TileMenu, TileLeftMenu and TileRightMenu each default to 1.
  menuBar->tile = Flag(Integer(kPersonality, "TileMenu", 1), 1);
  menuBar->margins = {Integer(kPersonality, "TileLeftMenu", 1), 0,
                      Integer(kPersonality, "TileRightMenu", 1), 0};
  return menuBar;
}

std::unique_ptr<TDataSkinBoxLabel> TElementReader::GroupBox() const {
  constexpr char kSection[] = "GroupBox";
  auto groupBox = Generic<TDataSkinBoxLabel>(kSection);
  // The background keys are read only when Generic produced the group box.
  if (groupBox) {
    groupBox->backgroundAlignment = Integer(kSection, "BackgroundAlignment", 0);
    groupBox->backgroundLeftShift = Integer(kSection, "BackgroundLeftShift", 0);
    groupBox->backgroundRightShift = Integer(kSection, "BackgroundRightShift", 0);
  }
  return groupBox;
}

}  // namespace tessalo::skin
