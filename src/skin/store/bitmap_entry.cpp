/*
 * Maps an INI bitmap value to a store entry name and copies that entry's bytes out of the skin
 * reader.
 */
#include "skin/store/bitmap_entry.h"

namespace tessalo::skin {

std::string BitmapEntryName(std::string_view value) {
  size_t delimiter = value.find_last_of("\\/:");
  std::string_view fileName =
      delimiter == std::string_view::npos ? value : value.substr(delimiter + 1);
  size_t dot = fileName.rfind('.');
  // The test is case-sensitive and uses the last dot. "a.BMP" and "a.bmp.txt" give empty, while
  // "skins\\a.bmp" gives "a.bmp".
  if (fileName.empty() || dot == std::string_view::npos || fileName.substr(dot) != ".bmp") {
    return {};
  }
  return std::string(fileName);
}

std::vector<uint8_t> LoadBitmapEntry(const TSkinReader& reader, std::string_view value) {
  std::string name = BitmapEntryName(value);
  if (name.empty()) {
    return {};
  }
  TMemoryStream buffer;
  reader.GetEntry(name, buffer);
  std::span<const uint8_t> bytes = buffer.Bytes();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace tessalo::skin
