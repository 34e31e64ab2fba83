#pragma once
// Bitmap keys of the skin INI name a store entry; these find the entry's file bytes.
// Turning them into a platform bitmap is the Win32 layer's job (check them with
// ParseBmpFile first).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "skin/store/skin_reader.h"

namespace tessalo::skin {

// The file-name part of value (after the last '\', '/' or ':') when its extension is
// exactly ".bmp" in lower case; otherwise empty, which means "no bitmap".
std::string BitmapEntryName(std::string_view value);

// The bitmap file stored under BitmapEntryName(value); empty when the value names no
// bitmap or the store has no such entry, both of which clear the target bitmap.
std::vector<uint8_t> LoadBitmapEntry(const TSkinReader& reader, std::string_view value);

}  // namespace tessalo::skin
