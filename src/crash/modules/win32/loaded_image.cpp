/*
 * Reads a module's loaded image through its own PE headers, checking that each header is readable
 * before using it. The image span is bounded by what is committed and accessible in the module's
 * allocation. The file also gives a module's file name, converts paths to and from UTF-8 text, and
 * tells from the headers whether an image is a library and whether the loader bound its imports.
 */
#include "crash/modules/win32/loaded_image.h"

#include <algorithm>
#include <cstring>

#include "crash/hooking/win32/code_memory.h"

namespace tessalo {
namespace {

// The headers are read only where they are readable: a handle may name no module.
const IMAGE_NT_HEADERS* NtHeadersOf(const uint8_t* base) {
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (!hooking::IsReadable(dos, sizeof(*dos)) || dos->e_magic != IMAGE_DOS_SIGNATURE ||
      dos->e_lfanew <= 0) {
    return nullptr;
  }
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (!hooking::IsReadable(nt, sizeof(*nt)) || nt->Signature != IMAGE_NT_SIGNATURE) {
    return nullptr;
  }
  return nt;
}

}  // namespace

size_t MappedImageSize(const void* base) {
  MEMORY_BASIC_INFORMATION region{};
  auto position = reinterpret_cast<const uint8_t*>(base);
  // Walks region by region from base while each region stays in base's allocation, committed and
  // accessible. The first region that fails ends the span: 0x3000 committed bytes followed by a
  // guard page give 0x3000.
  while (VirtualQuery(position, &region, sizeof(region)) != 0 && region.AllocationBase == base &&
         region.State == MEM_COMMIT && region.RegionSize != 0 &&
         (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0) {
    position = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize;
  }
  return static_cast<size_t>(position - static_cast<const uint8_t*>(base));
}

std::span<const uint8_t> LoadedImageOf(HMODULE module) {
  auto base = reinterpret_cast<const uint8_t*>(module);
  const IMAGE_NT_HEADERS* nt = base != nullptr ? NtHeadersOf(base) : nullptr;
  if (nt == nullptr) {
    return {};
  }
  // The header may have been altered since the load: only what is mapped counts.
  return {base, std::min<size_t>(nt->OptionalHeader.SizeOfImage, MappedImageSize(base))};
}

std::filesystem::path ModuleFileName(HMODULE module) {
  std::wstring name(MAX_PATH, L'\0');
  while (true) {
    DWORD length = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) {
      return {};
    }
    // GetModuleFileNameW returns the buffer size when it truncates, so a length below the size
    // means the whole name fit.
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    name.resize(name.size() * 2);
  }
}

std::string PathText(const std::filesystem::path& path) {
  // u8string yields char8_t; copying byte for byte keeps the UTF-8 in a std::string.
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path TextPath(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

bool IsLibraryImage(std::span<const uint8_t> image) {
  const IMAGE_NT_HEADERS* nt = image.empty() ? nullptr : NtHeadersOf(image.data());
  return nt != nullptr && (nt->FileHeader.Characteristics & IMAGE_FILE_DLL) != 0;
}

bool ImportsResolved(std::span<const uint8_t> image) {
  const IMAGE_NT_HEADERS* nt = image.empty() ? nullptr : NtHeadersOf(image.data());
  if (nt == nullptr) {
    return false;
  }
  // A directory table too short to hold the import entry means there are no imports to bind.
  if (nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_IMPORT) {
    return true;
  }
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  const auto within = [&](uint64_t offset, uint64_t size) {
    return offset <= image.size() && size <= image.size() - offset;
  };
  // Walks the import descriptors until the zero-Name terminator or the end of the image; a zero
  // directory address means there are no imports.
  for (uint64_t at = directory.VirtualAddress;
       directory.VirtualAddress != 0 && within(at, sizeof(IMAGE_IMPORT_DESCRIPTOR));
       at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    IMAGE_IMPORT_DESCRIPTOR descriptor;
    std::memcpy(&descriptor, image.data() + at, sizeof descriptor);
    if (descriptor.Name == 0) {
      break;
    }
    // A descriptor without both thunk tables inside the image gives no evidence and is skipped.
    if (descriptor.OriginalFirstThunk == 0 || descriptor.FirstThunk == 0 ||
        !within(descriptor.OriginalFirstThunk, sizeof(uint64_t)) ||
        !within(descriptor.FirstThunk, sizeof(uint64_t))) {
      continue;
    }
    uint64_t name = 0;
    uint64_t bound = 0;
    std::memcpy(&name, image.data() + descriptor.OriginalFirstThunk, sizeof name);
    std::memcpy(&bound, image.data() + descriptor.FirstThunk, sizeof bound);
    // The first non-zero name-table entry decides: an unbound image still holds the same value in
    // its address table, while a bound one holds something else.
    if (name != 0) {
      return bound != name;
    }
  }
  // With no descriptor to judge by, the imports count as resolved.
  return true;
}

}  // namespace tessalo
