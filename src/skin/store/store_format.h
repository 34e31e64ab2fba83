#pragma once
// Layout of the unpacked skin store (the archive), shared by the reader and the packer:
//   16-byte header: version, names length L (signed), 8 reserved bytes
//   extension block of a size that depends on the version, never interpreted
//   L bytes of names, one per line, then one 32-bit size per name, then the entries' bytes

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tessalo::skin {

inline constexpr size_t kStoreHeaderSize = 16;
// The reader's size table has room for this many entries; larger stores are refused.
inline constexpr size_t kMaxStoreEntries = 1001;
inline constexpr uint32_t kNewestStoreVersion = 70000;

struct TStoreHeader {
  uint32_t version = 0;
  int32_t namesLength = 0;
  std::array<uint8_t, 8> reserved{};
};

// The extension block's size for a known version, nullopt for any other.
constexpr std::optional<size_t> StoreExtensionSize(uint32_t version) {
  switch (version) {
    case 20000:
      return 0;
    case 30000:
      return 256;
    case 40000:
      return 80;
    case 50000:
      return 48;
    case 60000:
      return 117;
    case 70000:
      return 69;
    default:
      return std::nullopt;
  }
}

}  // namespace tessalo::skin
