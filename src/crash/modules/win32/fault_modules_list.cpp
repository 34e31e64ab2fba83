/*
 * Keeps the process's module registry as a vector of owned entries sorted by handle, searched by
 * binary search and filled by RegisterModule either as a cheap listing (file facts, version texts,
 * embedded options) or in full (kind, exports, password, debug block or external source). Address
 * queries map an address to the allocation base of its image memory. FindLoaded then compares the
 * stored loader name with the current one, so an entry left by an unloaded module is retired and
 * not reused. Retired entries move to a second vector and keep their objects, so pointers already
 * handed out stay usable. Public calls take lock_, and nested calls such as RegisterModule inside
 * ModuleOfAddress take it again.
 */
#include "crash/modules/win32/fault_modules_list.h"

#include <psapi.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "crash/debuginfo/embedded/embedded_format.h"
#include "crash/debuginfo/embedded/win32/fldata_resource.h"
#include "crash/debuginfo/external/debug_info_sources.h"
#include "crash/debuginfo/pe/image_exports.h"
#include "crash/debuginfo/pe/pe_headers.h"
#include "crash/modules/module_file_name.h"
#include "crash/modules/routine_code_size.h"
#include "crash/modules/win32/file_version.h"
#include "crash/modules/win32/loaded_image.h"

namespace tessalo {
namespace {

using TLock = hooking::TCriticalSectionLock;

// The allocation base of the committed image region that holds the address: the module
// handle. Stacks and heaps are committed too, but hold no module.
uint64_t ModuleHandleOf(uint64_t address) {
  MEMORY_BASIC_INFORMATION region{};
  // VirtualQuery returns 0 for an address it cannot describe. Free, reserved, private or
  // mapped-file memory fails the state and type test, so only committed image memory yields a
  // handle.
  if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof(region)) == 0 ||
      region.State != MEM_COMMIT || region.Type != MEM_IMAGE) {
    return 0;
  }
  return reinterpret_cast<uint64_t>(region.AllocationBase);
}

HMODULE AsModule(uint64_t handle) {
  return reinterpret_cast<HMODULE>(handle);
}

bool HasResource(HMODULE module, const char* name) {
  // Resource type 10 is RT_RCDATA, and the name is looked up as a string.
  return FindResourceA(module, name, MAKEINTRESOURCEA(10)) != nullptr;
}

std::string LoaderNameOf(HMODULE module) {
  return PathText(ModuleFileName(module));
}

// The password events a module may export; the password travels in a buffer of 256
// characters, zero-terminated, that the module may change.
using TPasswordEvent = void (*)(char* password);
using TPasswordEventEx = void (*)(const void* exceptionRecord, char* password);
constexpr size_t kPasswordCapacity = 256;

// When both events are exported, the Ex form wins. The request is null when neither is exported,
// so a caller can tell that a module has no password event.
TPasswordRequest ModulePasswordRequest(HMODULE module) {
  auto ex = reinterpret_cast<TPasswordEventEx>(
      reinterpret_cast<void*>(GetProcAddress(module, "Faultlog_PasswordRequestEventEx")));
  auto plain = reinterpret_cast<TPasswordEvent>(
      reinterpret_cast<void*>(GetProcAddress(module, "Faultlog_PasswordRequestEvent")));
  if (ex == nullptr && plain == nullptr) {
    return nullptr;
  }
  return [ex, plain](const std::string& current) {
    char buffer[kPasswordCapacity] = {};
    // Copies at most 255 characters so that a zero always follows: a 300-character password passes
    // only its first 255.
    std::memcpy(buffer, current.data(), std::min(current.size(), kPasswordCapacity - 1));
    if (ex != nullptr) {
      // No exception record is at hand here, so the Ex event is given null.
      ex(nullptr, buffer);
    } else {
      plain(buffer);
    }
    // The module may fill all 256 characters; forcing the last one to zero keeps the string
    // construction inside the buffer.
    buffer[kPasswordCapacity - 1] = '\0';
    return std::string(buffer);
  };
}

std::vector<HMODULE> LoadedModules() {
  // EnumProcessModules reports the bytes needed for all handles. When they do not fit, the buffer
  // grows to that count plus 16 spare and the call repeats: 300 modules of 8-byte handles need
  // 2400 bytes, more than 2048, so the buffer grows to 316.
  std::vector<HMODULE> modules(256);
  DWORD needed = 0;
  while (true) {
    const DWORD size = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
    if (!EnumProcessModules(GetCurrentProcess(), modules.data(), size, &needed)) {
      // A failed enumeration gives an empty list, so Refresh then only retires stale entries.
      return {};
    }
    if (needed <= size) {
      modules.resize(needed / sizeof(HMODULE));
      return modules;
    }
    modules.resize(needed / sizeof(HMODULE) + 16);
  }
}

}  // namespace

// GetModuleHandleW(nullptr) gives the executable's handle, which later separates the main
// executable from libraries.
TFaultModulesList::TFaultModulesList() : executable_(GetModuleHandleW(nullptr)) {}

TFaultModuleInfo* TFaultModulesList::FindByHandle(uint64_t handle) {
  TLock lock(lock_);
  // Because modules_ is sorted by handle, lower_bound finds the first entry not below the handle.
  // It counts as a hit only when that handle is equal.
  auto found = std::lower_bound(modules_.begin(), modules_.end(), handle,
                                [](const auto& entry, uint64_t h) { return entry->handle < h; });
  return found != modules_.end() && (*found)->handle == handle ? found->get() : nullptr;
}

// The entry of the module loaded at handle now; an entry left by a module that was
// unloaded since (another may sit at its address) is retired first.
TFaultModuleInfo* TFaultModulesList::FindLoaded(uint64_t handle) {
  TFaultModuleInfo* known = FindByHandle(handle);
  // A module that was unloaded gives an empty name, and one that took over the base gives another
  // name; either way the old entry is retired. Callers hold lock_ for this.
  if (known == nullptr || known->loaderName == LoaderNameOf(AsModule(handle))) {
    return known;
  }
  // Only the pointer is known here, so its index is searched again for Retire.
  auto at = std::find_if(modules_.begin(), modules_.end(),
                         [known](const auto& entry) { return entry.get() == known; });
  Retire(static_cast<size_t>(at - modules_.begin()));
  return nullptr;
}

TFaultModuleInfo* TFaultModulesList::ModuleOfAddress(uint64_t address) {
  TLock lock(lock_);
  const uint64_t handle = ModuleHandleOf(address);
  // A zero handle means the address lies in no image memory, such as stack, heap or free space.
  if (handle == 0) {
    return nullptr;
  }
  return RegisterModule(AsModule(handle), true);
}

TFaultModuleInfo* TFaultModulesList::ListedModuleOfAddress(uint64_t address) {
  TLock lock(lock_);
  const uint64_t handle = ModuleHandleOf(address);
  if (handle == 0) {
    return nullptr;
  }
  return RegisterModule(AsModule(handle), false);
}

TFaultModuleInfo* TFaultModulesList::RegisterModule(HMODULE module, bool full) {
  TLock lock(lock_);
  const uint64_t handle = reinterpret_cast<uint64_t>(module);
  // A known listing entry is completed in place when full data is asked for, so pointers to it
  // stay the same.
  if (TFaultModuleInfo* known = FindLoaded(handle)) {
    if (full && known->kind == mkListed) {
      Complete(*known, module);
    }
    return known;
  }
  const std::filesystem::path loaderPath = ModuleFileName(module);
  // GetModuleFileNameW fails for a handle that is not loaded, so nothing is entered.
  if (loaderPath.empty()) {
    return nullptr;  // not loaded (any more)
  }
  auto info = std::make_unique<TFaultModuleInfo>();
  info->handle = handle;
  info->loaderName = PathText(loaderPath);
  // The name shown and used to read version texts and file facts is the long form, with the prefix
  // WithoutNativePrefix strips removed.
  const std::filesystem::path file = LongPathOf(TextPath(WithoutNativePrefix(info->loaderName)));
  info->fileName = PathText(file);
  TFileVersionTexts texts = ReadFileVersionTexts(file);
  info->description = std::move(texts.description);
  info->version = std::move(texts.version);
  TFileFacts facts = ReadFileFacts(file);
  info->fileSize = facts.size;
  info->modified = facts.modified;
  info->image = LoadedImageOf(module);
  // bits64 comes from the headers' plus flag and keeps its default when the headers cannot be
  // read.
  if (auto headers = dbg::ReadPeHeaders(info->image)) {
    info->bits64 = headers->plus;
  }
  // Defaults to the current format version; ReadEmbeddedData overwrites it when the module carries
  // data.
  info->embeddedVersion = kEmbeddedVersion;
  // The options must exist before the listing read, which hands this pointer to the loader.
  info->options =
      std::make_unique<TFaultModuleOptionsEx>(info->fileName, handle, module == executable_);
  ReadEmbeddedData(*info, module, false);
  // Store inserts at the sorted position. Completion works on the stored object, so the pointer
  // returned is the one kept.
  TFaultModuleInfo* stored = Store(std::move(info));
  if (full) {
    Complete(*stored, module);
  }
  return stored;
}

// A listing entry made whole: kind, exports, the protected debug block or an external
// source. The options read by the listing stay the module's options.
void TFaultModulesList::Complete(TFaultModuleInfo& info, HMODULE module) {
  // A module counts as a package only with both resources; otherwise the image's DLL flag decides.
  if (HasResource(module, "PACKAGEINFO") && HasResource(module, "PACKAGEOPTIONS")) {
    info.kind = mkPackage;
  } else if (IsLibraryImage(info.image)) {
    info.kind = mkLibrary;
  } else {
    info.kind = mkExecutable;  // also an executable image loaded as a module
  }
  if (module != executable_) {
    info.exports = TFaultFunctionsList(ReadImageExports(info.image, info.handle));
  }
  // This second read, in full mode, adds the password and the debug block; the listing read
  // already set the version, build date and options.
  ReadEmbeddedData(info, module, true);
  // An external source is opened only when there is neither embedded debug info nor a source from
  // an earlier completion.
  if (!info.embedded && !info.externalSource) {
    info.externalSource = OpenExternalSource(info);
  }
}

void TFaultModulesList::ReadEmbeddedData(TFaultModuleInfo& info, HMODULE module, bool full) {
  TEmbeddedLoadSettings settings;
  settings.listingOnly = !full;
  settings.isMainExecutable = module == executable_;
  if (full) {
    // A module mapped without its imports cannot run its password event.
    if (ImportsResolved(LoadedImageOf(module))) {
      settings.modulePasswordRequest = ModulePasswordRequest(module);
    }
    // Full reads pass the registered handlers for other modules' passwords, while listing reads
    // pass the options pointer instead.
    settings.reporterPasswordRequests = passwordRequests_;
  } else {
    settings.options = info.options.get();
  }
  std::optional<TEmbeddedData> data = LoadEmbeddedData(FlDataResourceOf(module), settings);
  if (!data) {
    // Without embedded data the entry stays as it was.
    return;
  }
  info.hasEmbeddedData = true;
  info.embeddedVersion = data->version;
  info.buildDate = data->buildDate;
  if (full) {
    info.password = data->password;
    info.passwordValid = data->passwordValid;
    // Debug info is made only when the data carries a non-empty debug block.
    if (!data->debugBlock.empty()) {
      info.embedded = std::make_unique<TEmbeddedDebugInfo>(*data);
    }
  }
}

TFaultModuleInfo* TFaultModulesList::Store(std::unique_ptr<TFaultModuleInfo> info) {
  // This uses the same ordering as FindByHandle, so the vector stays sorted. RegisterModule, the
  // only caller, runs FindLoaded first, so a live entry with the same handle is already gone.
  auto at = std::lower_bound(modules_.begin(), modules_.end(), info->handle,
                             [](const auto& entry, uint64_t h) { return entry->handle < h; });
  return modules_.insert(at, std::move(info))->get();
}

void TFaultModulesList::Retire(size_t index) {
  // The entry is moved out before the erase so that the object survives. Only its image span and
  // debug sources are dropped, while its names and facts stay readable through pointers held
  // elsewhere.
  std::unique_ptr<TFaultModuleInfo> entry = std::move(modules_[index]);
  modules_.erase(modules_.begin() + static_cast<ptrdiff_t>(index));
  entry->image = {};
  entry->functionTable.reset();
  entry->exports = TFaultFunctionsList();
  entry->embedded.reset();
  entry->externalSource.reset();
  retired_.push_back(std::move(entry));
}

void TFaultModulesList::Refresh() {
  TLock lock(lock_);
  // Counting down means an erase at index leaves the unvisited lower indices where they were.
  for (size_t index = modules_.size(); index-- > 0;) {
    if (LoaderNameOf(AsModule(modules_[index]->handle)) != modules_[index]->loaderName) {
      Retire(index);
    }
  }
  // New modules enter as listings, and known ones are returned unchanged.
  for (HMODULE module : LoadedModules()) {
    RegisterModule(module, false);
  }
}

std::vector<TFaultModuleInfo*> TFaultModulesList::Snapshot() {
  TLock lock(lock_);
  std::vector<TFaultModuleInfo*> entries;
  entries.reserve(modules_.size());
  for (const auto& entry : modules_) {
    entries.push_back(entry.get());
  }
  return entries;
}

void TFaultModulesList::AddPasswordRequest(TPasswordRequest request) {
  TLock lock(lock_);
  passwordRequests_.push_back(std::move(request));
}

uint32_t TFaultModulesList::RoutineCodeSize(uint64_t address) {
  TLock lock(lock_);
  TFaultModuleInfo* info = FindLoaded(ModuleHandleOf(address));
  if (info == nullptr) {
    return 0;
  }
  if (!info->functionTable) {
    // The function table is read once per entry, on the first size query for that module.
    info->functionTable = dbg::ReadFunctionTable(info->image);
  }
  // The name is qualified because the member of the same name hides the free function.
  return tessalo::RoutineCodeSize(info->image, info->handle, info->bits64, *info->functionTable,
                                  address);
}

std::unique_ptr<TDbgDebugInfoSource> TFaultModulesList::OpenExternalSource(
    const TFaultModuleInfo& module) {
  TDbgModuleView view;
  view.base = module.handle;
  view.image = module.image;
  view.fileName = TextPath(module.loaderName);
  return CreateExternalDebugSource(view);
}

void TFaultModulesList::Clear() {
  TLock lock(lock_);
  // Swapping with empty vectors frees their capacity as well as the elements. Retired entries and
  // password handlers are freed too.
  std::vector<std::unique_ptr<TFaultModuleInfo>>().swap(modules_);
  std::vector<std::unique_ptr<TFaultModuleInfo>>().swap(retired_);
  std::vector<TPasswordRequest>().swap(passwordRequests_);
}

TFaultModulesList& FaultModules() {
  // Never destroyed, as a report may be made while the program ends; and not on the
  // heap, where leak detection would count it.
  alignas(TFaultModulesList) static unsigned char storage[sizeof(TFaultModulesList)];
  // Function-local static initialization runs the placement new once, on the first call, even when
  // first calls race.
  static TFaultModulesList* registry = new (storage) TFaultModulesList;
  return *registry;
}

}  // namespace tessalo
