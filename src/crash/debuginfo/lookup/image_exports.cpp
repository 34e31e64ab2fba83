/*
 * Reads the named exports of a PE image held in its loaded layout, where relative addresses serve
 * directly as image offsets. The DOS and PE headers lead to the export data directory, whose name,
 * ordinal and function tables are walked in step. Every read goes through ImageView, which yields
 * nothing rather than reading past the image, so a damaged entry is skipped and a damaged header
 * gives an empty list.
 */
#include "crash/debuginfo/lookup/image_exports.h"

#include <cstring>
#include <optional>
#include <string>

namespace tessalo {
namespace {

// Bounds-checked little-endian reads from the image.
class ImageView {
 public:
  explicit ImageView(std::span<const uint8_t> image) : image_(image) {}

  std::optional<uint32_t> U32(uint64_t offset) const { return Read<uint32_t>(offset); }
  std::optional<uint16_t> U16(uint64_t offset) const { return Read<uint16_t>(offset); }

  // A zero-ended name that lies wholly inside the image.
  std::optional<std::string> Text(uint64_t offset) const {
    if (offset >= image_.size()) {
      return std::nullopt;
    }
    const uint8_t* start = image_.data() + offset;
    const void* end = std::memchr(start, 0, image_.size() - offset);
    if (end == nullptr) {
      return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(start),
                       static_cast<const uint8_t*>(end) - start);
  }

 private:
  template <typename T>
  std::optional<T> Read(uint64_t offset) const {
    // The test uses size minus offset, so offset plus sizeof(T) is never formed and cannot
    // overflow.
    if (offset > image_.size() || image_.size() - offset < sizeof(T)) {
      return std::nullopt;
    }
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
      // Byte i lands at bits 8*i, which gives little-endian order whatever the host's byte order.
      value |= static_cast<T>(image_[offset + i]) << (8 * i);
    }
    return value;
  }

  std::span<const uint8_t> image_;
};

constexpr uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;

struct DataDirectory {
  uint32_t rva = 0;
  uint32_t size = 0;
};

std::optional<DataDirectory> ExportDirectoryOf(const ImageView& view) {
  if (view.U16(0) != 0x5A4D) {  // "MZ"
    return std::nullopt;
  }
  // The PE header's file offset is stored at 0x3C of the DOS header.
  auto peOffset = view.U32(0x3C);
  if (!peOffset || view.U32(*peOffset) != kPeSignature) {
    return std::nullopt;
  }
  // The optional header follows the 4-byte signature and the 20-byte COFF file header.
  uint64_t optional = *peOffset + 24;
  auto magic = view.U16(optional);
  uint64_t directories;
  if (magic == kPe32PlusMagic) {
    // The data directories start 112 bytes in for PE32+ and 96 bytes in for PE32, with their count
    // just before them; the export directory is entry 0.
    directories = optional + 112;
  } else if (magic == kPe32Magic) {
    directories = optional + 96;
  } else {
    return std::nullopt;
  }
  auto count = view.U32(directories - 4);
  auto rva = view.U32(directories);
  auto size = view.U32(directories + 4);
  if (!count || *count == 0 || !rva || !size || *rva == 0) {
    return std::nullopt;
  }
  return DataDirectory{*rva, *size};
}

}  // namespace

std::vector<TFaultFunctionInfo> ReadImageExports(std::span<const uint8_t> image, uint64_t base) {
  std::vector<TFaultFunctionInfo> exports;
  ImageView view(image);
  auto directory = ExportDirectoryOf(view);
  if (!directory) {
    return exports;
  }
  auto functionCount = view.U32(directory->rva + 20);
  auto nameCount = view.U32(directory->rva + 24);
  auto functionsRva = view.U32(directory->rva + 28);
  auto namesRva = view.U32(directory->rva + 32);
  auto ordinalsRva = view.U32(directory->rva + 36);
  if (!functionCount || !nameCount || !functionsRva || !namesRva || !ordinalsRva) {
    return exports;
  }
  // Each name costs at least 6 bytes of tables, so a count that cannot fit is damage.
  if (*nameCount > image.size() / 6) {
    return exports;
  }
  for (uint32_t i = 0; i < *nameCount; ++i) {
    auto nameRva = view.U32(*namesRva + 4ull * i);
    auto ordinal = view.U16(*ordinalsRva + 2ull * i);
    // The ordinal at position i indexes the function table for the name at position i.
    if (!nameRva || !ordinal || *ordinal >= *functionCount) {
      continue;
    }
    auto codeRva = view.U32(*functionsRva + 4ull * *ordinal);
    auto name = view.Text(*nameRva);
    if (!codeRva || !name || *codeRva == 0 || *codeRva >= image.size()) {
      continue;
    }
    // A code address inside the export directory is forwarder text, not code.
    bool forwarded = *codeRva >= directory->rva && *codeRva - directory->rva < directory->size;
    if (!forwarded) {
      // The code size stays unmeasured until a search needs it.
      exports.push_back({std::move(*name), base + *codeRva, std::nullopt});
    }
  }
  return exports;
}

}  // namespace tessalo
