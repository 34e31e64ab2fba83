#include "crash/modules/win32/fault_modules_list.h"

#include <algorithm>

#include "crash/debuginfo/embedded/embedded_container.h"
#include "crash/debuginfo/embedded/win32/fldata_resource.h"
#include "crash/debuginfo/external/debug_info_sources.h"
#include "crash/debuginfo/pe/image_exports.h"
#include "crash/hooking/instruction_length.h"
#include "crash/hooking/win32/code_memory.h"
#include "crash/modules/win32/loaded_image.h"

namespace tessalo {
namespace {

// The allocation base of the committed image region that holds the address: the module
// handle. Stacks and heaps are committed too, but hold no module.
uint64_t ModuleHandleOf(uint64_t address) {
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof(region)) == 0 ||
      region.State != MEM_COMMIT || region.Type != MEM_IMAGE) {
    return 0;
  }
  return reinterpret_cast<uint64_t>(region.AllocationBase);
}

bool HasResource(HMODULE module, const char* name) {
  return FindResourceA(module, name, MAKEINTRESOURCEA(10)) != nullptr;
}

// No routine's code is measured beyond this many bytes.
constexpr size_t kLongestRoutine = 64 * 1024;

}  // namespace

TFaultModulesList::TFaultModulesList() : executable_(GetModuleHandleW(nullptr)) {}

TFaultModuleInfo* TFaultModulesList::FindByHandle(uint64_t handle) {
  auto found = std::lower_bound(modules_.begin(), modules_.end(), handle,
                                [](const auto& entry, uint64_t h) { return entry->handle < h; });
  return found != modules_.end() && (*found)->handle == handle ? found->get() : nullptr;
}

TFaultModuleInfo* TFaultModulesList::ModuleOfAddress(uint64_t address) {
  uint64_t handle = ModuleHandleOf(address);
  if (handle == 0) {
    return nullptr;
  }
  TFaultModuleInfo* known = FindByHandle(handle);
  if (known != nullptr && known->kind != mkListed) {
    return known;
  }
  return RegisterModule(reinterpret_cast<HMODULE>(handle), true);
}

TFaultModuleInfo* TFaultModulesList::RegisterModule(HMODULE module, bool full) {
  std::filesystem::path fileName = ModuleFileName(module);
  std::span<const uint8_t> image = LoadedImageOf(module);
  if (fileName.empty() || image.empty()) {
    return nullptr;
  }
  auto info = std::make_unique<TFaultModuleInfo>();
  info->handle = reinterpret_cast<uint64_t>(module);
  info->fileName = PathText(fileName);
  info->image = image;
  if (full) {
    if (HasResource(module, "PACKAGEINFO") && HasResource(module, "PACKAGEOPTIONS")) {
      info->kind = mkPackage;
    } else if (IsLibraryImage(image)) {
      info->kind = mkLibrary;
    } else {
      info->kind = mkExecutable;  // also an executable image loaded as a module
    }
    if (module != executable_) {
      info->exports = TFaultFunctionsList(ReadImageExports(image, info->handle));
    }
  }
  ReadEmbeddedData(*info, module, full);
  TFaultModuleInfo* stored = Store(std::move(info));
  if (full && !stored->embedded) {
    stored->externalSource = OpenExternalSource(*stored);
  }
  return stored;
}

void TFaultModulesList::ReadEmbeddedData(TFaultModuleInfo& info, HMODULE module, bool full) {
  TEmbeddedLoadSettings settings;
  settings.listingOnly = !full;
  settings.isMainExecutable = module == executable_;
  std::optional<TEmbeddedData> data = LoadEmbeddedData(FlDataResourceOf(module), settings);
  if (!data) {
    return;
  }
  info.embeddedVersion = data->version;
  info.buildDate = data->buildDate;
  info.password = data->password;
  info.passwordValid = data->passwordValid;
  if (full && !data->debugBlock.empty()) {
    info.embedded = std::make_unique<TEmbeddedDebugInfo>(*data);
  }
}

TFaultModuleInfo* TFaultModulesList::Store(std::unique_ptr<TFaultModuleInfo> info) {
  auto at = std::lower_bound(modules_.begin(), modules_.end(), info->handle,
                             [](const auto& entry, uint64_t h) { return entry->handle < h; });
  if (at != modules_.end() && (*at)->handle == info->handle) {
    *at = std::move(info);  // a listing entry completed by a full registration
    return at->get();
  }
  return modules_.insert(at, std::move(info))->get();
}

uint32_t TFaultModulesList::RoutineCodeSize(uint64_t address) {
  auto start = reinterpret_cast<const uint8_t*>(address);
  size_t readable = hooking::ReadableBytesAt(start, kLongestRoutine);
  return static_cast<uint32_t>(
      hooking::RoutineLength({start, readable}, hooking::TCodeMode::Bits64));
}

std::unique_ptr<TDbgDebugInfoSource> TFaultModulesList::OpenExternalSource(
    const TFaultModuleInfo& module) {
  TDbgModuleView view;
  view.base = module.handle;
  view.image = module.image;
  view.fileName = TextPath(module.fileName);
  return CreateExternalDebugSource(view);
}

}  // namespace tessalo
