// libFuzzer entry point: any bytes, read as a compressed store (first byte even) or an
// unpacked one (odd), are either refused with a reason or give entries that lie inside
// what was read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "skin/store/bitmap_entry.h"
#include "skin/store/bmp_header.h"
#include "skin/store/quick_ini.h"
#include "skin/store/skin_reader.h"

using namespace tessalo::skin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  std::span<const uint8_t> input(data + 1, size - 1);
  // A small limit keeps each run short; lengths above it take the same refusal path.
  TSkinReader reader(1 << 12);
  bool read = (data[0] & 1) == 0 ? reader.ReadStore(input) : reader.ReadArchive(input);
  if (!read) {
    if (reader.LastError() == TStoreError::None || reader.EntryCount() != 0) {
      __builtin_trap();
    }
    return 0;
  }
  if (reader.LastError() != TStoreError::None || reader.EntryCount() > kMaxStoreEntries) {
    __builtin_trap();
  }
  TMemoryStream buffer;
  for (size_t index = 0; index < reader.EntryCount(); ++index) {
    const std::string& name = reader.Names()[index];
    if (!reader.GetEntry(name, buffer) || buffer.Position() != 0) {
      __builtin_trap();
    }
    ParseBmpFile(LoadBitmapEntry(reader, name));
  }
  if (reader.FindEntry(".ini", buffer)) {
    TQuickIni ini;
    ini.LoadFromStream(&buffer);
    std::vector<std::string> sections;
    ini.ReadSections(&sections);
    for (const std::string& section : sections) {
      ini.ReadString(section, "Image", "");
    }
  }
  return 0;
}
