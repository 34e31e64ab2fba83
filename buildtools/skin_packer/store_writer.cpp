/*
 * Lays out the unpacked skin store and hands it to the LZH packer. The layout is a header holding
 * the version and the name-block size, then a zeroed extension block sized by the version, then
 * the names, each ended by CR LF. One 32-bit little-endian size per entry follows, then all entry
 * bytes in the same order.
 */
#include "skin_packer/store_writer.h"

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "skin/store/byte_order.h"
#include "skin_packer/lzh_encoder.h"

namespace tessalo::skin::packer {

std::vector<uint8_t> BuildStoreArchive(std::span<const TStoreEntry> entries, uint32_t version) {
  std::optional<size_t> extensionSize = StoreExtensionSize(version);
  if (!extensionSize) {
    throw std::invalid_argument("Unknown skin store version " + std::to_string(version));
  }
  if (entries.size() > kMaxStoreEntries) {
    throw std::invalid_argument("A skin store holds at most " + std::to_string(kMaxStoreEntries) +
                                " entries");
  }
  std::string names;
  uint64_t dataSize = 0;
  for (const TStoreEntry& entry : entries) {
    // A CR or LF inside a name would split it into two lines of the name block, so such names are
    // refused.
    if (entry.name.empty() || entry.name.find_first_of("\r\n") != std::string::npos) {
      throw std::invalid_argument("Entry name \"" + entry.name + "\" cannot be stored");
    }
    names += entry.name;
    names += "\r\n";
    dataSize += entry.bytes.size();
  }
  // Summed in 64 bits so that large entries cannot wrap the total before the 32-bit limit test.
  uint64_t total = kStoreHeaderSize + *extensionSize + names.size() + 4 * entries.size() + dataSize;
  if (total > std::numeric_limits<uint32_t>::max() ||
      names.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::length_error("Skin store too large");
  }

  std::vector<uint8_t> archive;
  archive.reserve(static_cast<size_t>(total));
  AppendUInt32Le(archive, version);
  AppendUInt32Le(archive, static_cast<uint32_t>(names.size()));
  // Resizing with zeros fills the rest of the header after its two written fields, and the whole
  // extension block.
  archive.resize(kStoreHeaderSize + *extensionSize, 0);
  archive.insert(archive.end(), names.begin(), names.end());
  for (const TStoreEntry& entry : entries) {
    AppendUInt32Le(archive, static_cast<uint32_t>(entry.bytes.size()));
  }
  for (const TStoreEntry& entry : entries) {
    archive.insert(archive.end(), entry.bytes.begin(), entry.bytes.end());
  }
  return archive;
}

std::vector<uint8_t> PackSkinStore(std::span<const TStoreEntry> entries, uint32_t version) {
  return LzhPack(BuildStoreArchive(entries, version));
}

}  // namespace tessalo::skin::packer
