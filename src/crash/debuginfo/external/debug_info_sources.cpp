/*
 * Opens external debug information for a module and picks the first usable source. The sources
 * are, in order, a .map file beside the module, TD32 data in the loaded image, and a JCLDEBUG
 * section in the image or, failing that, a .jdbg file beside the module. Each Create passes a new
 * object to CreateOpened, and each OpenSource sets up its scanner. CreateExternalDebugSource tests
 * IsUsable on each source in that order and returns nullptr when none passes.
 */
#include "crash/debuginfo/external/debug_info_sources.h"

#include <optional>
#include <vector>

#include "crash/debuginfo/pe/le_bytes.h"
#include "crash/debuginfo/pe/pe_headers.h"
#include "crash/debuginfo/external/whole_file.h"

namespace tessalo {
namespace {

std::filesystem::path BesideModule(const TDbgModuleView& module, const char* extension) {
  std::filesystem::path path = module.fileName;
  // A module with no file name gives an empty path, which the map source takes as no file.
  return path.empty() ? path : path.replace_extension(extension);
}

// The loaded "JCLDEBUG" section; empty when the image has none inside its bounds.
std::span<const uint8_t> JdbgSectionOf(std::span<const uint8_t> image) {
  std::optional<dbg::TPeHeaders> headers = dbg::ReadPeHeaders(image);
  const dbg::TPeSection* section = headers ? dbg::FindSection(*headers, "JCLDEBUG") : nullptr;
  if (section == nullptr) {
    return {};
  }
  // A virtual size of 0 falls back to the raw size, and HasBytes then requires the whole range to
  // lie within the image.
  uint32_t size = section->virtualSize != 0 ? section->virtualSize : section->sizeOfRawData;
  if (!dbg::HasBytes(image, section->virtualAddress, size)) {
    return {};
  }
  return image.subspan(section->virtualAddress, size);
}

}  // namespace

std::unique_ptr<TDbgDebugInfoMap> TDbgDebugInfoMap::Create(const TDbgModuleView& module) {
  return CreateOpened(new TDbgDebugInfoMap(module));
}

bool TDbgDebugInfoMap::OpenSource() {
  std::filesystem::path mapName = BesideModule(ModuleView(), ".map");
  scanner_ = mapName.empty() ? nullptr : TDbgMapScanner::FromFile(mapName);
  return scanner_ != nullptr;
}

std::unique_ptr<TDbgDebugInfoTD32> TDbgDebugInfoTD32::Create(const TDbgModuleView& module) {
  return CreateOpened(new TDbgDebugInfoTD32(module));
}

bool TDbgDebugInfoTD32::OpenSource() {
  // A zero base is refused before any image reader is built.
  if (ModuleView().base == 0) {
    return false;
  }
  image_ = std::make_unique<TDbgPeBorTD32Image>(ModuleView());
  return image_->IsTD32DebugPresent();
}

bool TDbgDebugInfoTD32::IsUsable() const {
  // Usable only when a scanner exists and its data is valid, not merely when TD32 data was found.
  return image_ != nullptr && image_->TD32Scanner() != nullptr &&
         image_->TD32Scanner()->ValidData();
}

const TDbgScanner* TDbgDebugInfoTD32::Scanner() const {
  return IsUsable() ? image_->TD32Scanner() : nullptr;
}

std::unique_ptr<TDbgDebugInfoJedy> TDbgDebugInfoJedy::Create(const TDbgModuleView& module) {
  return CreateOpened(new TDbgDebugInfoJedy(module));
}

bool TDbgDebugInfoJedy::OpenSource() {
  std::span<const uint8_t> section = JdbgSectionOf(ModuleView().image);
  // The section's bytes are copied, so the scanner owns its data whether it came from the image or
  // from the file.
  std::vector<uint8_t> data(section.begin(), section.end());
  if (section.empty()) {
    std::optional<std::vector<uint8_t>> file =
        dbg::LoadWholeFile(BesideModule(ModuleView(), ".jdbg"));
    if (!file) {
      return false;
    }
    data = std::move(*file);
  }
  scanner_ = std::make_unique<TDbgBinDebugScanner>(std::move(data), true);
  return scanner_->ValidFormat();
}

std::unique_ptr<TDbgDebugInfoSource> CreateExternalDebugSource(const TDbgModuleView& module) {
  // The order sets precedence: a map file beside the module wins over the debug data inside the
  // image.
  if (auto map = TDbgDebugInfoMap::Create(module); map->IsUsable()) {
    return map;
  }
  if (auto td32 = TDbgDebugInfoTD32::Create(module); td32->IsUsable()) {
    return td32;
  }
  if (auto jedy = TDbgDebugInfoJedy::Create(module); jedy->IsUsable()) {
    return jedy;
  }
  return nullptr;
}

}  // namespace tessalo
