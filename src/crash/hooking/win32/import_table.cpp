/*
 * Finds a loaded module's import address table slots by reading its PE headers and import
 * descriptors in place. TImageView checks the DOS and NT signatures and takes SizeOfImage as the
 * bound. It hands out pointers only for ranges that lie wholly inside the image, so a malformed
 * directory yields fewer or no slots instead of reads outside it.
 */
#include "crash/hooking/win32/import_table.h"

#include <cstring>

namespace tessalo::hooking {
namespace {

// Everything is read inside the module's image, whose size its headers give.
class TImageView {
 public:
  explicit TImageView(HMODULE module) : base_(reinterpret_cast<uint8_t*>(module)) {}

  bool Open() {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base_);
    if (!base_ || dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0) {
      return false;
    }
    headers_ = reinterpret_cast<const IMAGE_NT_HEADERS*>(base_ + dos->e_lfanew);
    if (headers_->Signature != IMAGE_NT_SIGNATURE ||
        headers_->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC) {
      return false;
    }
    size_ = headers_->OptionalHeader.SizeOfImage;
    return true;
  }

  const IMAGE_DATA_DIRECTORY& ImportDirectory() const {
    return headers_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  }

  template <typename T>
  T* At(DWORD rva, size_t count = 1) const {
    // The subtraction form keeps rva plus length from overflowing, and rva 0 means no entry. With
    // size_ 0x1000 and an 8-byte T, rva 0xFF8 passes and rva 0xFFC fails.
    if (rva == 0 || rva >= size_ || count * sizeof(T) > size_ - rva) {
      return nullptr;
    }
    return reinterpret_cast<T*>(base_ + rva);
  }

  // A zero-ended name inside the image.
  const char* NameAt(DWORD rva) const {
    const char* name = At<const char>(rva);
    // The terminating zero must come before the image ends.
    if (!name || !std::memchr(name, 0, size_ - rva)) {
      return nullptr;
    }
    return name;
  }

 private:
  uint8_t* base_;
  const IMAGE_NT_HEADERS* headers_ = nullptr;
  DWORD size_ = 0;
};

}  // namespace

std::vector<void**> ImportSlots(HMODULE module, const std::string& exportingModule) {
  std::vector<void**> slots;
  TImageView image(module);
  if (!image.Open()) {
    return slots;
  }
  const IMAGE_DATA_DIRECTORY& directory = image.ImportDirectory();
  const size_t count = directory.Size / sizeof(IMAGE_IMPORT_DESCRIPTOR);
  const auto* descriptors =
      image.At<const IMAGE_IMPORT_DESCRIPTOR>(directory.VirtualAddress, count);
  if (!descriptors) {
    return slots;
  }
  // The descriptor array ends at a zero Name or at the directory's size, whichever comes first.
  for (size_t i = 0; i < count && descriptors[i].Name != 0; ++i) {
    const char* name = image.NameAt(descriptors[i].Name);
    if (!name || lstrcmpiA(name, exportingModule.c_str()) != 0) {
      continue;
    }
    // Slots are pointer-sized and run until a null slot or the end of the image.
    for (DWORD rva = descriptors[i].FirstThunk;; rva += sizeof(void*)) {
      auto** slot = image.At<void*>(rva);
      if (!slot || *slot == nullptr) {
        break;
      }
      slots.push_back(slot);
    }
  }
  return slots;
}

}  // namespace tessalo::hooking
