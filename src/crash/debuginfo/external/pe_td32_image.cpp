/*
 * Finds a module's TD32 data and builds a scanner over it. The PE debug directory of the loaded
 * image is tried first, then a ".tds" file with the module's path. When neither passes the
 * signature test, no scanner is kept and IsTD32DebugInImage reports false.
 */
#include "crash/debuginfo/external/pe_td32_image.h"

#include <optional>
#include <vector>

#include "crash/debuginfo/pe/le_bytes.h"
#include "crash/debuginfo/pe/pe_headers.h"
#include "crash/debuginfo/external/whole_file.h"

namespace tessalo {

std::span<const uint8_t> TD32DataInImage(std::span<const uint8_t> image) {
  std::optional<dbg::TPeHeaders> headers = dbg::ReadPeHeaders(image);
  if (!headers || headers->debugDirectorySize == 0) {
    return {};
  }
  for (const dbg::TPeSection& section : headers->sections) {
    if (section.virtualAddress != headers->debugDirectoryAddress) {
      continue;
    }
    // Offsets 16 and 20 of a PE debug directory entry hold its data size and data address. The
    // address is used directly as an offset into the image, which starts at the load base.
    std::optional<uint32_t> size = dbg::U32At(image, uint64_t{section.virtualAddress} + 16);
    std::optional<uint32_t> address = dbg::U32At(image, uint64_t{section.virtualAddress} + 20);
    if (!size || !address || !dbg::HasBytes(image, *address, *size)) {
      return {};
    }
    return image.subspan(*address, *size);
  }
  return {};
}

TDbgPeBorTD32Image::TDbgPeBorTD32Image(const TDbgModuleView& module) {
  std::span<const uint8_t> data = TD32DataInImage(module.image);
  std::optional<std::vector<uint8_t>> file;
  if (IsTD32DebugInfoValid(data)) {
    inImage_ = true;
  } else if (!module.fileName.empty()) {
    std::filesystem::path tdsName = module.fileName;
    // replace_extension changes the path in place, so the module's path is copied first. The
    // loaded bytes only have to last until the scanner is built, because parsing ends by dropping
    // its span of the data.
    file = dbg::LoadWholeFile(tdsName.replace_extension(".tds"));
    data = file ? std::span<const uint8_t>(*file) : std::span<const uint8_t>();
  }
  auto scanner = std::make_unique<TDbgTD32InfoScanner>(data);
  if (scanner->ValidData()) {
    scanner_ = std::move(scanner);
  } else {
    inImage_ = false;
  }
}

}  // namespace tessalo
