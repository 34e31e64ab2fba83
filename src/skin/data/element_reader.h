#pragma once
// Reads skin elements from the sections of the skin's INI text, with their images from
// the store.

#include <cstdint>
#include <memory>
#include <string_view>

#include "skin/data/skin_elements.h"
#include "skin/store/quick_ini.h"
#include "skin/store/skin_reader.h"

namespace tessalo::skin {

class TElementReader {
 public:
  // buttonText: the default of the elements' NormalColour2 .. PressedColour2.
  TElementReader(const TSkinReader& store, const TQuickIni& ini, uint32_t buttonText)
      : store_(store), ini_(ini), buttonText_(buttonText) {}

  // The bitmap a key's value names; empty when it names none or cannot be decoded.
  TPixelImage Image(std::string_view value) const;
  TPixelImage ImageOfKey(std::string_view section, std::string_view key) const;

  int32_t Integer(std::string_view section, std::string_view key, int32_t defaultValue) const {
    return ini_.ReadInteger(section, key, defaultValue);
  }

  // An element of the generic keys (Image, the four margins, Trans, Tile, Frame, Style
  // and the colours); nullptr when the section gives no image value.
  template <typename TElement = TDataSkinObject>
  std::unique_ptr<TElement> Generic(std::string_view section,
                                    std::string_view imageKey = "Image") const {
    if (!HasValue(section, imageKey)) {
      return nullptr;
    }
    auto element = std::make_unique<TElement>();
    ReadGenericKeys(section, imageKey, *element);
    return element;
  }

  // The same with a second image, Mask, from maskKey.
  std::unique_ptr<TDataSkinBorder> GenericWithMask(std::string_view section,
                                                   std::string_view maskKey) const;

  // A window border from [Personality]: Left, Right, Top or Bottom.
  std::unique_ptr<TDataSkinBorder> Border(std::string_view name) const;
  // The caption text settings; present even without a TextBack image.
  std::unique_ptr<TDataSkinTitle> Title() const;
  // [Buttons]; present even without images, since check and radio glyphs stand alone.
  std::unique_ptr<TDataSkinButton> Buttons() const;
  std::unique_ptr<TDataSkinBorder> Progress() const;
  std::unique_ptr<TDataSkinObject> MenuBar() const;
  std::unique_ptr<TDataSkinBoxLabel> GroupBox() const;

  bool HasValue(std::string_view section, std::string_view key) const {
    return !ini_.ReadString(section, key, "").empty();
  }

 private:
  void ReadGenericKeys(std::string_view section, std::string_view imageKey,
                       TDataSkinObject& element) const;
  void ReadMargins(std::string_view section, TDataSkinObject& element) const;

  const TSkinReader& store_;
  const TQuickIni& ini_;
  uint32_t buttonText_;
};

}  // namespace tessalo::skin
